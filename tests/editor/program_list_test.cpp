// The program selector's list: where its 128 items lie, that it is built
// afresh at every opening, and what choosing or not choosing does.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/command_listener.h"
#include "header_fixture.h"
#include "synth/call_log.h"
#include "widgets/popup_button.h"

namespace {

// The list's items, oldest (program 0) first.
std::vector<Label*> itemsOf(View* list) {
    std::vector<Label*> items;
    for (View::ChildLink* link = list->children.next; link; link = link->next) {
        // Following next from the list head meets the newest child first, so inserting at the
        // front reverses the walk and makes index i program i. A child that is not a Label becomes
        // a null entry, which the grid test checks for before it uses an item.
        items.insert(items.begin(), dynamic_cast<Label*>(link->child));
    }
    return items;
}

int count(const Lines& lines, const std::string& prefix) {
    // rfind with position 0 can match only at the start of a line, so this is a prefix test that
    // does not search the rest.
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

class ProgramList : public testing::Test {
  protected:
    PopupButton* selector() const { return header.editor->programSelector; }
    // Acts as a toggle: the same click on the selector closes a list that is already open.
    void open() { header.clickCentre(selector()); }

    HeaderFixture header;
};

TEST_F(ProgramList, IsASixColumnGridCentredBelowTheSelector) {
    open();
    View* list = selector()->popup;
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->visible);
    EXPECT_EQ(list->bounds, (Rect{10, 51, 670, 403}));
    const std::vector<Label*> items = itemsOf(list);
    ASSERT_EQ(items.size(), 128u);
    for (int i = 0; i < 128; ++i) {
        ASSERT_NE(items[i], nullptr);
        // Items fill row by row. Item 127 has column 127 % 6 = 1 and row 127 / 6 = 21, hence x =
        // 120 and y = 387; the 22 rows of 16 pixels end at 403, the list's bottom edge.
        const int x = 10 + 110 * (i % 6);
        const int y = 51 + 16 * (i / 6);
        EXPECT_EQ(items[i]->bounds, (Rect{x, y, x + 110, y + 16})) << i;
        EXPECT_EQ(HeaderFixture::text(items[i]), header.synth->engine().programName(i));
        EXPECT_TRUE(items[i]->hoverTracking);
        EXPECT_EQ(items[i]->highlightColor, 0x00FFFFFFu);
        EXPECT_EQ(items[i]->highlightOpParam, 128);
    }
    EXPECT_EQ(items[127]->bounds, (Rect{120, 387, 230, 403}));
}

TEST_F(ProgramList, IsBuiltAfreshAtEveryOpening) {
    open();
    open(); // closes it again
    EXPECT_EQ(selector()->popup, nullptr);
    header.folder.write("bank.vornbank", "vorn bank\nversion 1\nprogram 64\nname Renamed\n");
    ASSERT_EQ(header.synth->vendorCommand(VendorTag, CmdLoadBank, 0, 0), 0);
    header.synth->idleEditor();
    // Cleared after the bank load and the idle pass, so the 128 name reads counted below come from
    // the next opening alone.
    header.synth->clearCallLog();
    open();
    ASSERT_NE(selector()->popup, nullptr);
    EXPECT_EQ(HeaderFixture::text(itemsOf(selector()->popup)[64]), "Renamed");
    EXPECT_EQ(count(header.synth->callLog().lines(), "readProgramNameAt(0, "), 128);
}

TEST_F(ProgramList, ChoosingProgram5SetsItAndShowsItsName) {
    // The spy must be given the current listener before it takes its place on the next line.
    ListenerSpy spy(selector()->listener, *header.synth);
    selector()->listener = &spy;
    open();
    // This is (615, 59), the middle of the sixth column in the first row, so index 5, which the
    // info line shows as #6.
    header.click(10 + 5 * 110 + 55, 51 + 8);
    EXPECT_EQ(selector()->popup, nullptr);
    ASSERT_EQ(spy.calls, 1);
    const std::string name = header.synth->engine().programName(5);
    EXPECT_EQ(header.line1(), "Set Program #6");
    EXPECT_EQ(header.line2(), name);
    EXPECT_EQ(spy.synthCalls(), (Lines{"selectProgram(5)", "readProgramNameAt(0, 5) -> true " + logText(name.c_str()),
                                       "notifyDisplayChanged()"}));
    header.synth->idleEditor();
    EXPECT_EQ(header.synth->getProgramIndex(), 5);
    EXPECT_EQ(HeaderFixture::text(header.editor->programNumberLabel), "6");
}

// Press on the selector, drag onto an item and let go there.
TEST_F(ProgramList, APressDraggedOntoAnItemChoosesIt) {
    // The release at (235, 104) lies in column (235 - 10) / 110 = 2 and row (104 - 51) / 16 = 3,
    // so it picks item 3 * 6 + 2 = 20.
    header.press(338, 44, {{338, 44}, {10 + 2 * 110 + 5, 51 + 16 * 3 + 5}});
    EXPECT_EQ(selector()->popup, nullptr);
    EXPECT_EQ(header.line1(), "Set Program #21");
    EXPECT_EQ(header.synth->getProgramIndex(), 20);
}

TEST_F(ProgramList, ClosingWithoutAChoiceReselectsTheProgramShown) {
    header.synth->hostSelectProgram(42);
    header.synth->idleEditor();
    ListenerSpy spy(selector()->listener, *header.synth);
    selector()->listener = &spy;
    open();
    open();
    EXPECT_EQ(selector()->popup, nullptr);
    // One call for the two clicks: opening the list reports nothing, and closing it reports the
    // program already set.
    ASSERT_EQ(spy.calls, 1);
    EXPECT_EQ(header.line1(), "Set Program #43");
    EXPECT_EQ(spy.synthCalls().front(), "selectProgram(42)");
}

} // namespace
