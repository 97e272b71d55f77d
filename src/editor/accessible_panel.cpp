/*
 * Turns the editor's view tree into a flat list of accessible items, and answers queries and
 * actions that name an item by its id. Nothing is cached: each such call walks the tree again
 * through collect(), which asks classify() for an entry and looks among a view's children where it
 * gets none. An id therefore resolves only while its view is on show, and the pointers in an Entry
 * are good just for the call that gathered them. Actions go through the controls' own click,
 * choose and editValue. In the other direction the note methods report changes to the root's
 * window.
 */
#include "editor/accessible_panel.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/command_listener.h"
#include "editor/synth_editor.h"
#include "widgets/label.h"
#include "widgets/popup_button.h"
#include "widgets/radio_group.h"
#include "widgets/scoped_retain.h"
#include "widgets/toggle_button.h"

namespace {

// The text goes in as an argument, not as the format, so a percent sign in a name is copied as it
// stands. snprintf cuts what does not fit and still ends it with a zero.
AccessibleText textFrom(const char* chars) {
    AccessibleText text;
    if (chars) {
        std::snprintf(text.chars, sizeof text.chars, "%s", chars);
    }
    return text;
}

// The text a label shows, or a button's caption.
const char* shownText(View* view) {
    // The button is swapped for its caption, so the one label test below serves both. A null
    // caption or a view of another kind ends as a null text, which textFrom accepts.
    if (auto* button = dynamic_cast<PushButton*>(view)) {
        view = button->caption;
    }
    auto* label = dynamic_cast<Label*>(view);
    return label ? label->text : nullptr;
}

RectPayload rectOf(const View* view) {
    return {view->bounds.left, view->bounds.top, view->bounds.right, view->bounds.bottom};
}

// A view's own flag is not enough: a control on a hidden page still has its flag set, so the
// parent links are followed to the top.
bool onView(const View* view) {
    for (; view; view = view->parent) {
        if (!view->visible) {
            return false;
        }
    }
    return true;
}

// The views' children, oldest (drawn first) first.
template <class Visit> void eachChildInDrawingOrder(View* view, Visit visit) {
    // The view's own link is the head of the list and holds no child. With A, B and C adopted in
    // that order, next leads from the head to C, B and A, and previous leads from A back to the
    // head, which ends the second loop. Without children, last stays at the head and nothing is
    // visited.
    View::ChildLink* last = &view->children;
    while (last->next) {
        last = last->next;
    }
    // The link is read again after visit returns, so visit must not remove the child it is given.
    for (View::ChildLink* link = last; link != &view->children; link = link->previous) {
        visit(link->child);
    }
}

// A number from 0 to 1, spaces around it allowed; anything else, NaN
// included, is refused. Values beyond the range are held to it.
bool parseFraction(const char* text, float& out) {
    const char* begin = text;
    const char* end = text + std::strlen(text);
    while (begin < end && *begin == ' ') {
        ++begin;
    }
    while (end > begin && end[-1] == ' ') {
        --end;
    }
    // from_chars ignores the locale, so the decimal sign is a point on every system. It skips no
    // spaces itself, hence the trimming above.
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // The whole text must be used up: "0.5x" parses as 0.5 but stops at the x, and "0,5" stops at
    // the comma, so both are refused. A blank text is an empty range and fails too. On refusal out
    // is left untouched.
    if (error != std::errc() || stop != end || begin == end || std::isnan(value)) {
        return false;
    }
    // "1.5" gives 1 and "-2" gives 0.
    out = value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value;
    return true;
}

} // namespace

void AccessiblePanel::collect(View* view, std::vector<Entry>& out) {
    eachChildInDrawingOrder(view, [&](View* child) {
        // A hidden child takes everything below it out of the list, which is how the controls of
        // hidden pages stay out.
        if (!child->visible) {
            return;
        }
        // Tested before classify, because list items are identified by their place in the list,
        // which classify does not know.
        if (auto* list = dynamic_cast<RadioGroup*>(child)) {
            addListItems(list, out);
            return;
        }
        Entry entry = {};
        if (classify(child, entry)) {
            out.push_back(entry);
        } else {
            // Children are searched only when the view is no item itself, so the caption or arrow
            // inside a recognised button does not turn up as a separate item.
            collect(child, out);
        }
    });
}

// Role and id follow from the listener a control reports to, because tags are numbered separately
// for each listener: tag 3 becomes id 4 as a parameter, 204 as a command, 304 as an option and 404
// as a page tab. On false the entry is already partly filled and must be dropped, as collect does.
bool AccessiblePanel::classify(View* view, Entry& entry) {
    const SynthEditor& e = *editor;
    entry.view = view;
    entry.item.bounds = rectOf(view);
    // These labels have no tag to go by, so they are recognised by their addresses in the editor.
    if (view == e.infoLine1 || view == e.infoLine2 || view == e.voicesLabel) {
        entry.kind = KindText;
        entry.item.role = AccRoleStaticText;
        entry.item.states = AccStateReadOnly;
        entry.item.id = view == e.voicesLabel ? accessibleVoicesId
                        : view == e.infoLine1 ? accessibleInfoLineId(1)
                                              : accessibleInfoLineId(2);
        // The count's box holds its caption too.
        if (view == e.voicesLabel && view->parent) {
            entry.item.bounds = rectOf(view->parent);
        }
        return true;
    }
    auto* control = dynamic_cast<Control*>(view);
    if (!control) {
        return false;
    }
    entry.kind = KindControl;
    const ControlListener* listener = control->listener;
    const bool choice = SynthEditor::isChoice(control);
    const bool toggle = dynamic_cast<ToggleButton*>(control) != nullptr;
    // The control must also be the one the editor has bound to the parameter. Another control with
    // the same tag falls through to the refusal below, so two items cannot share a parameter id.
    if (listener == &e.parameterListener && e.boundControl(control->tag) == control) {
        entry.item.role = choice ? AccRoleComboBox : toggle ? AccRoleCheckButton : AccRoleSlider;
        entry.item.id = accessibleParameterId(control->tag);
    } else if (listener == &e.optionListener) {
        entry.item.role = AccRoleCheckButton;
        entry.item.id = accessibleOptionId(control->tag);
    } else if (listener == &e.commandListener) {
        entry.item.role = choice ? AccRoleComboBox : AccRolePushButton;
        entry.item.id = accessibleCommandId(control->tag);
    } else if (listener == &e.pageTabListener) {
        entry.item.role = AccRolePageTab;
        entry.item.id = accessiblePageTabId(control->tag);
    } else {
        return false;
    }
    // Comes after the role is set, since the role decides which states apply.
    entry.item.states = controlStates(control, entry.item.role);
    return true;
}

std::uint32_t AccessiblePanel::controlStates(Control* control, AccessibleRole role) const {
    switch (role) {
    case AccRoleCheckButton:
        // A switch's value is a float; 0.5 and above counts as checked.
        return control->getValue() >= 0.5f ? AccStateChecked : 0u;
    case AccRoleComboBox: {
        // The unchecked cast relies on classify, which gives this role just where isChoice holds,
        // so isChoice must accept nothing but popup buttons.
        const View* popup = static_cast<PopupButton*>(control)->popup;
        return AccStateHasPopup | (popup && popup->visible ? AccStateExpanded : AccStateCollapsed);
    }
    case AccRolePageTab:
        return AccStateSelectable |
               (control->tag == (editor->currentPage & 3) ? AccStateSelected : 0u);
    default:
        return 0;
    }
}

// Numbers the children in drawing order, and doDefaultAction later hands that number to choose(),
// so the two must count alike. Ids start at 1001 for every list and tell items apart within one
// list; the third item is 1003.
void AccessiblePanel::addListItems(RadioGroup* list, std::vector<Entry>& out) {
    // The list reports to the button that opened it, and that button's value is the index of the
    // chosen item. With another kind of listener no item is marked selected.
    auto* button = dynamic_cast<PopupButton*>(list->listener);
    int index = 0;
    eachChildInDrawingOrder(list, [&](View* child) {
        Entry entry = {};
        entry.kind = KindListItem;
        entry.view = child;
        entry.list = list;
        entry.index = index;
        entry.item.id = accessibleListItemId(index);
        entry.item.role = AccRoleListItem;
        entry.item.states = AccStateSelectable;
        // Small whole numbers are exact in a float, so plain equality is enough; a value between
        // two indexes selects nothing.
        if (button && button->getValue() == static_cast<float>(index)) {
            entry.item.states |= AccStateSelected;
        }
        entry.item.bounds = rectOf(child);
        out.push_back(entry);
        ++index;
    });
}

std::vector<AccessibleItem> AccessiblePanel::items() {
    std::vector<Entry> entries;
    // Without a root view there is no open panel, and the list is empty.
    if (editor->rootView) {
        collect(editor->rootView, entries);
    }
    std::vector<AccessibleItem> result;
    result.reserve(entries.size());
    for (const Entry& entry : entries) {
        result.push_back(entry.item);
    }
    return result;
}

// Searching the live tree means that an id a client still holds from a page now hidden, or from a
// closed list, fails here instead of leading to an old pointer. found is written only on success.
bool AccessiblePanel::find(std::int32_t id, Entry& found) {
    if (!editor->rootView) {
        return false;
    }
    std::vector<Entry> entries;
    collect(editor->rootView, entries);
    for (const Entry& entry : entries) {
        if (entry.item.id == id) {
            found = entry;
            return true;
        }
    }
    return false;
}

AccessibleText AccessiblePanel::name(std::int32_t id) {
    Entry entry = {};
    if (!find(id, entry)) {
        return {};
    }
    const SynthEditor& e = *editor;
    // May be null for a text or a list item, so the kind is tested before the tag is read.
    auto* control = dynamic_cast<Control*>(entry.view);
    AccessibleText text;
    // Comparing the id with the one this tag would have as a parameter tells which group the
    // control belongs to.
    if (entry.kind == KindControl && id == accessibleParameterId(control->tag)) {
        text = textFrom(e.synthCalls.readParameterName(control->tag).chars);
        // Without a name of its own the control is still told from the others.
        if (!text.chars[0]) {
            std::snprintf(text.chars, sizeof text.chars, "parameter %d", control->tag);
        }
    } else if (entry.kind == KindControl && id == accessibleOptionId(control->tag)) {
        // An option's switch shows no caption of its own, so the name comes from the table that
        // addOptionToggle fills.
        text = textFrom(control->tag < optionCount ? e.optionCaptions[control->tag] : nullptr);
    } else if (id == accessibleCommandId(HcSelectProgram)) {
        // What the selector shows is the current program, which value() reports; its name stays
        // fixed.
        text = textFrom("program");
    } else if (id == accessibleVoicesId) {
        std::snprintf(text.chars, sizeof text.chars, "voices: %s",
                      e.voicesLabel->text ? e.voicesLabel->text : "");
    } else {
        // Command buttons, page tabs, info lines and list items are named by the text they show.
        text = textFrom(shownText(entry.view));
    }
    return text;
}

AccessibleText AccessiblePanel::value(std::int32_t id) {
    Entry entry = {};
    if (!find(id, entry) || entry.kind != KindControl) {
        return {};
    }
    const SynthEditor& e = *editor;
    auto* control = static_cast<Control*>(entry.view);
    if (id == accessibleParameterId(control->tag)) {
        // This is the synthesizer's display text, whereas setValue takes a fraction from 0 to 1,
        // so the two are not interchangeable.
        return textFrom(e.synthCalls.readParameterDisplay(control->tag).chars);
    }
    if (id == accessibleCommandId(HcSelectProgram)) {
        AccessibleText text;
        const char* number = e.programNumberLabel ? e.programNumberLabel->text : nullptr;
        const char* program = e.programNameLabel ? e.programNameLabel->text : nullptr;
        // Number "12" and name "Bass" give "12 Bass"; a missing label leaves its half empty.
        std::snprintf(text.chars, sizeof text.chars, "%s %s", number ? number : "",
                      program ? program : "");
        return text;
    }
    return {};
}

// The word tells what the action would do now, so it depends on the state just gathered. Roles
// without a word here, sliders and static texts, are the ones doDefaultAction refuses.
AccessibleText AccessiblePanel::actionName(std::int32_t id) {
    Entry entry = {};
    if (!find(id, entry)) {
        return {};
    }
    switch (entry.item.role) {
    case AccRolePushButton:
        return textFrom("Press");
    case AccRoleCheckButton:
        return textFrom(entry.item.states & AccStateChecked ? "Uncheck" : "Check");
    case AccRoleComboBox:
        return textFrom(entry.item.states & AccStateExpanded ? "Close" : "Open");
    case AccRolePageTab:
        return textFrom("Switch");
    case AccRoleListItem:
        return textFrom("Select");
    default:
        return {};
    }
}

// A click's listener may rebuild or drop parts of the tree; the root stays
// until the action is over.
bool AccessiblePanel::doDefaultAction(std::int32_t id) {
    Entry entry = {};
    if (!find(id, entry) || entry.kind == KindText || entry.item.role == AccRoleSlider) {
        return false;
    }
    View* root = editor->rootView;
    ScopedRetain held(root);
    // find() fails without a root, so root is not null here.
    ViewContext ctx = {root->window, root->canvas};
    if (entry.kind == KindListItem) {
        return entry.list->choose(&ctx, entry.index);
    }
    return static_cast<Control*>(entry.view)->click(&ctx);
}

bool AccessiblePanel::setValue(std::int32_t id, const char* text) {
    Entry entry = {};
    float fraction = 0.0f;
    // The null test must come first, since parseFraction measures the text. The slider role covers
    // knobs too: classify gives it to any bound parameter control that is neither a choice nor a
    // switch.
    if (!text || !find(id, entry) || entry.item.role != AccRoleSlider ||
        !parseFraction(text, fraction)) {
        return false;
    }
    View* root = editor->rootView;
    ScopedRetain held(root);
    ViewContext ctx = {root->window, root->canvas};
    static_cast<Control*>(entry.view)->editValue(&ctx, fraction);
    return true;
}

// With no open window the change is dropped, so callers need not check for one.
void AccessiblePanel::note(AccessibleChange change, std::int32_t id) const {
    if (View* root = editor->rootView; root && root->window) {
        root->window->noteAccessibleChange(change, id);
    }
}

// Changes of controls nobody can see (a hidden page's) are not worth a word.
void AccessiblePanel::noteParameter(int index) {
    Control* control = editor->boundControl(index);
    if (!control || !onView(control)) {
        return;
    }
    note(AccChangeValue, accessibleParameterId(index));
    // A switch is read through its checked state, so a change of value alone would not announce
    // it.
    if (dynamic_cast<ToggleButton*>(control)) {
        note(AccChangeState, accessibleParameterId(index));
    }
}

// collect tests the visibility of the children but not of view itself, so a page's items are found
// whether or not its own flag is already cleared. The closing note goes to id 0, the panel, once
// for the whole batch.
void AccessiblePanel::noteItemsUnder(View* view, AccessibleChange change) {
    std::vector<Entry> entries;
    collect(view, entries);
    for (const Entry& entry : entries) {
        note(change, entry.item.id);
    }
    note(AccChangeReorder, 0);
}

void AccessiblePanel::noteList(PopupButton* button, AccessibleChange change) {
    // The items are counted from the popup, so the list must be filled before an opening is
    // reported and still attached when a closing is; popupChanged keeps to both.
    auto* list = dynamic_cast<RadioGroup*>(button->popup);
    const int count = list ? list->childCount() : 0;
    for (int i = 0; i < count; ++i) {
        note(change, accessibleListItemId(i));
    }
    // A button that does not report to the parameter listener is taken for one of the command
    // listener's, like the program selector.
    const bool parameter = button->listener == &editor->parameterListener;
    note(AccChangeState,
         parameter ? accessibleParameterId(button->tag) : accessibleCommandId(button->tag));
    note(AccChangeReorder, 0);
}
