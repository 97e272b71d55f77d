// The panel as a screen reader is told about it, through the tree the
// editor hands its window: which controls are offered, what they are called
// and worth, what acting on them does (the same calls a click makes), and
// the notes the window is given when something changes.
#include "editor/accessible_panel.h"
#include "editor/command_listener.h"
#include "hostile_synth.h"
#include "panel_fixture.h"
#include "widgets/label.h"
#include "widgets/popup_button.h"
#include "widgets/push_button.h"
#include "widgets/toggle_button.h"

#include <set>

namespace {

// A control counts as shown only when it and each of its ancestors are visible: a control on a
// hidden page can keep its own flag set, so the walk goes up to the root. The root has a null
// parent, which ends the loop with true.
bool onView(const View* view) {
    for (; view; view = view->parent) {
        if (!view->visible) {
            return false;
        }
    }
    return true;
}

// Mirrors the panel's choice of role from the widget's type. Whatever is neither a choice nor a
// toggle is expected to be a slider, so a parameter bound to a new kind of control needs a branch
// here.
AccessibleRole roleOfControl(const Control* control) {
    if (SynthEditor::isChoice(control)) {
        return AccRoleComboBox;
    }
    if (dynamic_cast<const ToggleButton*>(control)) {
        return AccRoleCheckButton;
    }
    return AccRoleSlider;
}

// The calls of the user's kind: what a tracking loop's idles add (the
// synthesizer's idle, the header's three questions, presents) left out.
std::vector<std::string> userCalls(const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        // rfind with position 0 can match only at the start of the line, so it serves as a prefix
        // test and the arguments and results that follow don't matter. The synthesizer's idle is
        // compared whole.
        const bool idle = line == "synthIdle()" || line.rfind("getProgramIndex", 0) == 0 ||
                          line.rfind("vendorCommand(CmdVoiceCount)", 0) == 0 ||
                          line.rfind("vendorCommand(CmdVoiceHighlight)", 0) == 0 || line.rfind("screen:", 0) == 0;
        if (!idle) {
            kept.push_back(line);
        }
    }
    return kept;
}

} // namespace

class AccessiblePanelTest : public PanelFixture {
  protected:
    AccessibleTree* tree() { return window()->accessibleTree; }

    // The pointer returned points into shown, which the next call of item() replaces. Use it up
    // before asking for another item, or take out the field that is needed.
    const AccessibleItem* item(std::int32_t id) {
        shown = tree()->items();
        for (const AccessibleItem& candidate : shown) {
            if (candidate.id == id) {
                return &candidate;
            }
        }
        return nullptr;
    }
    // Building a std::string makes the comparisons in the tests go by content and not by address.
    std::string name(std::int32_t id) { return tree()->name(id).chars; }
    std::string value(std::int32_t id) { return tree()->value(id).chars; }
    // Searches everything noted since the last clearAccessibleNotes(), whatever the order or
    // number. A test must clear first where an earlier note could satisfy the check.
    bool hasNote(AccessibleChange change, std::int32_t id) {
        for (const HeadlessWindow::AccessibleNote& note : window()->accessibleNotes()) {
            if (note.change == change && note.id == id) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> lines() const { return synth.callLog().lines(); }

    // Holds the last list fetched by item(), so that the pointer it returns outlives the call.
    std::vector<AccessibleItem> shown;
};

// On every page: each parameter whose control is on view is offered once,
// with the synthesizer's name and display text and the role of its kind;
// those of the hidden pages are not; the header's are always there.
TEST_F(AccessiblePanelTest, OffersEveryShownParameterOnceWithNameRoleAndValue) {
    for (int page = 0; page < pageCount; ++page) {
        SCOPED_TRACE(page);
        editor->showPage(page);
        const std::vector<AccessibleItem> items = tree()->items();
        std::set<std::int32_t> ids;
        for (const AccessibleItem& it : items) {
            // insert() reports false in second when the id is already in the set, which is how a
            // duplicate shows.
            EXPECT_TRUE(ids.insert(it.id).second) << "id " << it.id << " twice";
        }
        for (int index = 0; index < parameterTableSize; ++index) {
            SCOPED_TRACE(index);
            const Control* control = editor->boundControl(index);
            ASSERT_NE(control, nullptr);
            const AccessibleItem* found = item(accessibleParameterId(index));
            // Each parameter has a bound control on whichever page is shown; what changes with the
            // page is whether the tree offers it. A hidden one must be absent, not merely marked
            // as hidden.
            if (!onView(control)) {
                EXPECT_EQ(found, nullptr);
                continue;
            }
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->role, roleOfControl(control));
            EXPECT_EQ(found->bounds.left, control->bounds.left);
            EXPECT_EQ(found->bounds.bottom, control->bounds.bottom);
            EXPECT_EQ(name(found->id), parameterName(index));
            EXPECT_EQ(value(found->id), parameterDisplay(index));
        }
        for (int tab = 0; tab < pageCount; ++tab) {
            const AccessibleItem* found = item(accessiblePageTabId(tab));
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->role, AccRolePageTab);
            // Holds for the shown page's tab and fails for the others, so exactly one tab is
            // selected at a time.
            EXPECT_EQ((found->states & AccStateSelected) != 0, tab == page);
        }
    }
}

TEST_F(AccessiblePanelTest, HeaderItemsAreNamedByTheirCaptionsAndTexts) {
    struct Case {
        std::int32_t id;
        AccessibleRole role;
        const char* name;
    };
    const Case cases[] = {
        {accessibleCommandId(HcPreviousProgram), AccRolePushButton, "-"},
        {accessibleCommandId(HcNextProgram), AccRolePushButton, "+"},
        {accessibleCommandId(HcSelectProgram), AccRoleComboBox, "program"},
        {accessibleCommandId(HcLoadInstrument), AccRolePushButton, "load program"},
        {accessibleCommandId(HcMapController), AccRolePushButton, "map cc"},
        {accessiblePageTabId(2), AccRolePageTab, "modulation"},
        {accessibleInfoLineId(1), AccRoleStaticText, "Vorn"},
        {accessibleVoicesId, AccRoleStaticText, "voices: 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AccessibleItem* found = item(c.id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->role, c.role);
        EXPECT_EQ(name(c.id), c.name);
    }
    // The selector's value joins the header's two labels, number and name, with one space between
    // them.
    EXPECT_EQ(value(accessibleCommandId(HcSelectProgram)),
              std::string(editor->programNumberLabel->text) + " " + editor->programNameLabel->text);
    // An id that belongs to no item gets an empty name and a refused action.
    EXPECT_EQ(tree()->name(9999).chars[0], '\0');
    EXPECT_FALSE(tree()->doDefaultAction(9999));
}

// The click is recorded first as the reference, then the same step is made through the tree from
// the same starting program. Both recordings end with an idle and pass through userCalls(), so
// differing numbers of idles don't upset the comparison.
TEST_F(AccessiblePanelTest, TheDefaultActionOnPlusMakesTheCallsOfAClick) {
    click(211, 44);
    editor->idle();
    const std::vector<std::string> byClick = userCalls(lines());
    ASSERT_FALSE(byClick.empty());
    click(196, 44); // back to the first program
    editor->idle();
    // Drops the calls of both clicks, leaving only those of the action to compare.
    synth.clearCallLog();

    EXPECT_TRUE(tree()->doDefaultAction(accessibleCommandId(HcNextProgram)));
    editor->idle();
    EXPECT_EQ(userCalls(lines()), byClick);
    EXPECT_TRUE(hasNote(AccChangeValue, accessibleCommandId(HcSelectProgram)));
}

// Each kind of control acted on from the tree does what its click does.
TEST_F(AccessiblePanelTest, DefaultActionsWorkEveryKindOfControl) {
    // A parameter's switch flips and reports, like a click.
    std::int32_t switchId = 0;
    // Stops at the first page that has a switch and leaves the editor on it. Within the page the
    // last match wins. The id bound keeps the search to the parameters' ids, since the index is
    // worked out from the id below.
    for (int page = 0; page < pageCount && !switchId; ++page) {
        editor->showPage(page);
        for (const AccessibleItem& it : tree()->items()) {
            if (it.role == AccRoleCheckButton && it.id <= accessibleParameterId(105)) {
                switchId = it.id;
            }
        }
    }
    ASSERT_NE(switchId, 0);
    const int switchPage = editor->currentPage;
    synth.clearCallLog();
    // Relies on a parameter's id being its index plus one: id 13 would stand for parameter 12.
    const int index = switchId - 1;
    // Read before the action, which flips it. The action's name tells what it will do, so a switch
    // that is on offers "Uncheck".
    const bool wasOn = item(switchId)->states & AccStateChecked;
    EXPECT_EQ(tree()->actionName(switchId).chars, std::string(wasOn ? "Uncheck" : "Check"));
    EXPECT_TRUE(tree()->doDefaultAction(switchId));
    EXPECT_EQ((item(switchId)->states & AccStateChecked) != 0, !wasOn);
    EXPECT_EQ(logged("changeParameter(").size(), 1u);
    EXPECT_TRUE(hasNote(AccChangeState, switchId));
    // A user's edit also puts the parameter's name in the first info line. That line is static
    // text whose content is its name, hence a name change and not a value change.
    EXPECT_EQ(editor->infoLine1->text, parameterName(index));
    EXPECT_TRUE(hasNote(AccChangeName, accessibleInfoLineId(1)));

    // A page tab shows its page: the old page's items go, the new one's come.
    window()->clearAccessibleNotes();
    // Picks a page that is sure to differ from the switch's: 0 when the switch is on page 1,
    // otherwise 1.
    const int otherPage = switchPage == 1 ? 0 : 1;
    EXPECT_TRUE(tree()->doDefaultAction(accessiblePageTabId(otherPage)));
    EXPECT_EQ(editor->currentPage, otherPage);
    EXPECT_EQ(item(switchId), nullptr);
    EXPECT_TRUE(hasNote(AccChangeHidden, switchId));
    // The tab that loses the selection must be noted too, or a reader would go on believing it
    // selected.
    EXPECT_TRUE(hasNote(AccChangeState, accessiblePageTabId(switchPage)));
    // The choice looked for below is on page 1. If otherPage was already 1, this acts on the tab
    // of the page being shown, which must still succeed.
    EXPECT_TRUE(tree()->doDefaultAction(accessiblePageTabId(1)));
    EXPECT_TRUE(hasNote(AccChangeReorder, 0));

    // The filter mode's choice opens its list; picking an item is the
    // change a click on it makes.
    std::int32_t choiceId = 0;
    // The header's program selector is a combo box as well, and is offered on every page; the id
    // bound is what singles out a parameter's choice.
    for (const AccessibleItem& it : tree()->items()) {
        if (it.role == AccRoleComboBox && it.id <= accessibleParameterId(105)) {
            choiceId = it.id;
        }
    }
    ASSERT_NE(choiceId, 0);
    // Cleared before the list opens, so that the count of one further down covers both steps:
    // opening sends no change and picking sends one.
    synth.clearCallLog();
    EXPECT_TRUE(tree()->doDefaultAction(choiceId));
    EXPECT_TRUE(item(choiceId)->states & AccStateExpanded);
    EXPECT_TRUE(hasNote(AccChangeShown, accessibleListItemId(0)));
    // Valid until the next item() call; name() and doDefaultAction() in between leave shown alone.
    const AccessibleItem* second = item(accessibleListItemId(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->role, AccRoleListItem);
    EXPECT_FALSE(name(accessibleListItemId(1)).empty());
    EXPECT_TRUE(tree()->doDefaultAction(accessibleListItemId(1)));
    // Picking closes the list, so its items leave the tree and the choice goes back to collapsed.
    EXPECT_EQ(item(accessibleListItemId(1)), nullptr);
    EXPECT_TRUE(item(choiceId)->states & AccStateCollapsed);
    EXPECT_TRUE(hasNote(AccChangeHidden, accessibleListItemId(1)));
    const int choiceIndex = choiceId - 1;
    ASSERT_EQ(logged("changeParameter(").size(), 1u);
    // Checks the call up to the comma, leaving the value open. The comma matters: without it,
    // index 1 would also match a call for parameter 12.
    EXPECT_EQ(logged("changeParameter(")[0].rfind("changeParameter(" + std::to_string(choiceIndex) + ", ", 0), 0u);
    EXPECT_EQ(editor->valueLabels[choiceIndex]->text, std::string(editor->infoLine2->text));

    // An option of the control page.
    editor->showPage(3);
    synth.clearCallLog();
    EXPECT_TRUE(tree()->doDefaultAction(accessibleOptionId(2)));
    // An option goes to the synthesizer as a vendor command, not as a parameter change.
    EXPECT_EQ(logged("vendorCommand(CmdSetOption").size(), 1u);
    EXPECT_EQ(name(accessibleOptionId(2)), "drum mode");
    EXPECT_TRUE(item(accessibleOptionId(2))->states & AccStateChecked);

    // A slider has no action of its own.
    EXPECT_FALSE(tree()->doDefaultAction(accessibleParameterId(0)));
}

TEST_F(AccessiblePanelTest, TheProgramSelectorOpensTheGridAndPicksAProgram) {
    EXPECT_TRUE(tree()->doDefaultAction(accessibleCommandId(HcSelectProgram)));
    // List items count from 0, so this one is the 128th program. It is asserted because the grid
    // must be open for the checks that follow.
    ASSERT_NE(item(accessibleListItemId(127)), nullptr);
    char programName[SynthTextSize] = {};
    synth.readProgramNameAt(0, 40, programName);
    EXPECT_EQ(name(accessibleListItemId(40)), programName);
    EXPECT_TRUE(item(accessibleListItemId(0))->states & AccStateSelected);
    EXPECT_TRUE(tree()->doDefaultAction(accessibleListItemId(40)));
    EXPECT_EQ(logged("selectProgram("), std::vector<std::string>{"selectProgram(40)"});
    editor->idle();
    // The call carries the index counted from 0, while the header counts from 1: program 40 reads
    // as "41 " and its name.
    EXPECT_EQ(value(accessibleCommandId(HcSelectProgram)), std::string("41 ") + programName);
}

// The whole text must be a number: leading space is accepted, trailing characters are not. The
// number is then held to 0..1, so 2 and inf are sent as 1 and -3 as 0, while nan has no place in
// the range and is refused.
TEST_F(AccessiblePanelTest, AValueSetOnAKnobIsAUserEditHeldToTheRange) {
    struct Case {
        const char* text;
        bool taken;
        const char* sent;
    };
    const Case cases[] = {
        {"0.25", true, "changeParameter(0, 0.25)"},
        {" 0.5 ", true, "changeParameter(0, 0.5)"},
        {"2", true, "changeParameter(0, 1)"},
        {"-3", true, "changeParameter(0, 0)"},
        {"inf", true, "changeParameter(0, 1)"},
        {"nan", false, nullptr},
        {"0.5x", false, nullptr},
        {"", false, nullptr},
        {"loud", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        synth.clearCallLog();
        window()->clearAccessibleNotes();
        EXPECT_EQ(tree()->setValue(accessibleParameterId(0), c.text), c.taken);
        const std::vector<std::string> sent = logged("changeParameter(");
        // Refused text must not reach the synthesizer at all, not even as an unchanged value.
        if (!c.taken) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        EXPECT_EQ(sent, std::vector<std::string>{c.sent});
        EXPECT_TRUE(hasNote(AccChangeValue, accessibleParameterId(0)));
        // The info line shows the synthesizer's display text for the new value, not the text that
        // was set.
        EXPECT_EQ(editor->infoLine2->text, parameterDisplay(0));
    }
    // Only knobs and sliders take a value.
    EXPECT_FALSE(tree()->setValue(accessiblePageTabId(1), "0.5"));
    EXPECT_FALSE(tree()->setValue(accessibleParameterId(0), nullptr));
}

TEST_F(AccessiblePanelTest, HostAutomationNotesTheValueOfShownControlsOnly) {
    window()->clearAccessibleNotes();
    synth.automateParameter(0, 0.75f);
    EXPECT_TRUE(hasNote(AccChangeValue, accessibleParameterId(0)));
    EXPECT_EQ(value(accessibleParameterId(0)), parameterDisplay(0));
    // A control of a hidden page is not on view.
    for (int index = 0; index < parameterTableSize; ++index) {
        if (onView(editor->boundControl(index))) {
            continue;
        }
        // Cleared for the hidden parameter, so the empty list below rules out a note of whatever
        // kind, not just a value change.
        window()->clearAccessibleNotes();
        synth.automateParameter(index, 0.5f);
        EXPECT_TRUE(window()->accessibleNotes().empty()) << index;
        // One hidden control is enough to show the rule.
        break;
    }
}

// Changing the page without reading the tree still sends the window its notes, but costs the
// synthesizer no calls beyond those of idling. Names and values are fetched when asked for, not
// when a note is sent.
TEST_F(AccessiblePanelTest, NobodyAskingMeansNoCallsOfItsOwn) {
    window()->clearAccessibleNotes();
    editor->showPage(2);
    editor->idle();
    EXPECT_TRUE(userCalls(lines()).empty());
    EXPECT_FALSE(window()->accessibleNotes().empty());
}

TEST_F(AccessiblePanelTest, TheTreeIsTakenFromTheWindowWhenThePanelCloses) {
    HeadlessWindow* open = window();
    // The window holds a pointer to a member of the editor, so the two are the same object while
    // the panel is open.
    ASSERT_EQ(open->accessibleTree, &editor->accessiblePanel);
    editor->close();
    // The editor object outlives close(), and its tree must then answer with nothing: no items and
    // empty names.
    EXPECT_TRUE(editor->accessiblePanel.items().empty());
    EXPECT_EQ(editor->accessiblePanel.name(accessibleParameterId(0)).chars[0], '\0');
}

// Unterminated names come back cut inside the buffer; a parameter with no
// name at all (past the count the synthesizer reports) still gets one.
TEST(AccessiblePanelHostile, NamesAreBoundedAndNeverEmpty) {
    // Reports 40 parameters, fewer than the table holds, so the controls from index 40 on have no
    // name to ask for.
    HostileSynth synth(40);
    HeadlessParent parent;
    initHeadlessParent(parent, 800, 600);
    auto* editor = new SynthEditor(synth.asPlugin());
    ASSERT_TRUE(editor->open(&parent));
    AccessibleTree* tree = parent.window->accessibleTree;
    const std::string full = tree->name(accessibleParameterId(0)).chars;
    // The cut leaves 255 characters, with the terminator after them.
    EXPECT_EQ(full, std::string(255, 'x'));
    EXPECT_EQ(std::string(tree->value(accessibleParameterId(0)).chars).size(), 255u);
    int unnamed = 0;
    for (int page = 0; page < pageCount; ++page) {
        editor->showPage(page);
        for (const AccessibleItem& it : tree->items()) {
            const std::string name = tree->name(it.id).chars;
            EXPECT_FALSE(name.empty()) << it.id;
            // Turns the id back into an index. Ids that aren't parameters' fall outside the range
            // tested next and only have to have a name.
            const int index = it.id - accessibleParameterId(0);
            if (index >= 40 && index < parameterTableSize) {
                EXPECT_EQ(name, "parameter " + std::to_string(index));
                ++unnamed;
            }
        }
    }
    // Makes sure the loop really met such parameters; without it the test would pass even if none
    // were offered.
    EXPECT_GT(unnamed, 0);
    // Deleted while the parent and the synthesizer, both locals declared earlier, still exist.
    delete editor;
}
