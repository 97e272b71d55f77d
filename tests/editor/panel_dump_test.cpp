// The view dump of the whole panel, read the way a host reads it: through the
// function the module publishes in the headless parent record.
#include <cstdint>
#include <string>
#include <vector>

#include "panel_fixture.h"
#include "widgets/view.h"

namespace {

// Receives one dump line per call. The length is passed on explicitly, so the copy does not rely
// on a terminating zero, and context must be the vector that dump() hands over.
void collect(void* context, const char* text, std::int32_t length) {
    static_cast<std::vector<std::string>*>(context)->emplace_back(text, length);
}

// Counts the view itself, then its backdrop and children recursively. The backdrop is reached
// through its own pointer, so the loop over the child links would not count it.
int viewCount(const View& view) {
    int count = 1;
    if (view.backdropView) {
        count += viewCount(*view.backdropView);
    }
    // The link inside the view is only the list's head: the walk starts at its next and ends at
    // null.
    for (const View::ChildLink* link = view.children.next; link; link = link->next) {
        count += viewCount(*link->child);
    }
    return count;
}

class PanelDumpTest : public PanelFixture {
  protected:
    std::vector<std::string> dump() {
        std::vector<std::string> lines;
        EXPECT_NE(parent.dumpViews, nullptr);
        const std::int32_t count = parent.dumpViews(&parent, collect, &lines);
        // collect adds one string per call, so the returned count must equal the number of calls
        // made.
        EXPECT_EQ(count, static_cast<std::int32_t>(lines.size()));
        return lines;
    }
    const View& root() const { return *static_cast<const View*>(window()->userData); }

    // The first line that contains every one of parts, or "".
    static std::string lineWith(const std::vector<std::string>& lines, const std::vector<std::string>& parts) {
        // The parts may stand in any order and need not touch, which lets callers skip fields
        // between them. Without parts the first line matches.
        for (const std::string& line : lines) {
            bool all = true;
            for (const std::string& part : parts) {
                all = all && line.find(part) != std::string::npos;
            }
            if (all) {
                return line;
            }
        }
        return "";
    }
};

TEST_F(PanelDumpTest, HasOneLinePerViewOfTheOpenPanel) {
    const std::vector<std::string> lines = dump();
    EXPECT_EQ(static_cast<int>(lines.size()), viewCount(root()));
    // Equal counts alone would also pass for a nearly empty tree, so a lower limit guards the
    // comparison above.
    EXPECT_GT(lines.size(), 400u);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        R"({"depth":0,"role":"root","class":"View","bounds":[0,0,680,420],"visible":true,"focused":false,"dirty":false})");
    EXPECT_EQ(
        lines[1],
        R"({"depth":1,"role":"child","class":"ImageView","bounds":[0,0,680,420],"visible":true,"focused":false,"dirty":false,"image":"panelBackgroundImage","srcX":0,"srcY":0,"tiled":true,"blended":false})");
    // A parameter knob, its background the panel picture under it.
    const std::string knob = lineWith(lines, {R"("class":"ImageKnob")", R"("tag":2,)"});
    // The whole line is compared, which also fixes the field order and the number format: the gap
    // of 2/7 is printed as 0.285714298.
    EXPECT_EQ(
        knob,
        R"({"depth":2,"role":"child","class":"ImageKnob","bounds":[21,52,61,92],"visible":true,"focused":false,"dirty":false,"tag":2,"value":0.5,"steps":1,"defaultValue":0.5,"hovered":false,"gap":0.285714298,"sensitivity":1,"dragMode":0,"layers":[{"image":"knobBodyImage","param":0,"rotate":false,"angleOffset":0,"offsetX":0,"offsetY":0,"op":13},{"image":"knobRidgeImage","param":0,"rotate":true,"angleOffset":0,"offsetX":0,"offsetY":0,"op":13},{"image":"knobScaleImage","param":128,"rotate":false,"angleOffset":0,"offsetX":0,"offsetY":0,"op":8},{"image":"knobLightImage","param":128,"rotate":false,"angleOffset":0,"offsetX":0,"offsetY":0,"op":7},{"image":"knobPointerImage","param":0,"rotate":true,"angleOffset":0,"offsetX":0,"offsetY":0,"op":13}]})");
    // The knob's picture is a hidden view with the knob's bounds, and its source origin equals
    // their top left corner, 21 and 52.
    EXPECT_NE(lineWith(lines, {R"("class":"ImageView","bounds":[21,52,61,92],"visible":false)",
                               R"("image":"panelBackgroundImage","srcX":21,"srcY":52,)"}),
              "");
    EXPECT_NE(lineWith(lines, {R"("class":"TextBox")", R"("text":"mod.a")"}), "");
}

TEST_F(PanelDumpTest, FollowsTheTreeAsItChanges) {
    const std::vector<std::string> closed = dump();
    const std::string button = lineWith(closed, {R"("class":"PopupButton","bounds":[28,105,114,117])"});
    ASSERT_NE(button, "");
    EXPECT_NE(button.find(R"("popupOpen":false)"), std::string::npos);

    // The point lies inside the button's bounds, 28 to 114 across and 105 to 117 down.
    click(60, 110);
    editor->idle();
    const std::vector<std::string> open = dump();
    EXPECT_EQ(static_cast<int>(open.size()), viewCount(root()));
    EXPECT_GT(open.size(), closed.size()) << "the popup's views join the tree";
    EXPECT_NE(lineWith(open, {R"("class":"PopupButton","bounds":[28,105,114,117])", R"("focused":true)",
                              R"("popupOpen":true)"}),
              "");
    // The popup is the root's newest child, so the last at depth 1.
    std::string lastTop;
    // Each match replaces the one before, so the last remains. The comma in the prefix keeps
    // depths such as 10 from matching, and deeper lines are passed over.
    for (const std::string& line : open) {
        if (line.rfind(R"({"depth":1,)", 0) == 0) {
            lastTop = line;
        }
    }
    EXPECT_NE(lastTop.find(R"("role":"child","class":"RadioGroup")"), std::string::npos) << lastTop;
}

} // namespace
