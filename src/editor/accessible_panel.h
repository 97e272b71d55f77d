// The panel as assistive technology sees it: the controls on view, in
// drawing order (the header's always, the shown page's, an open list's
// items last), named, valued and worked the way the panel's tables and
// listeners say. The editor's window asks it (window/accessible_tree.h);
// the editor tells it what changed, and it passes that on to the window.
//
// Nothing here asks the synthesizer anything unless a client asks for a
// name or a value, so an editor nobody reads makes no call it did not make
// before.
#pragma once

#include "window/accessible_tree.h"

class Control;
class PopupButton;
class RadioGroup;
class SynthEditor;
class View;

// Ids of the items, stable while the panel lives. 0 is the panel itself.
constexpr std::int32_t accessibleParameterId(int index) {
    return 1 + index;
}
constexpr std::int32_t accessibleCommandId(int tag) {
    return 201 + tag;
}
constexpr std::int32_t accessibleOptionId(int option) {
    return 301 + option;
}
constexpr std::int32_t accessiblePageTabId(int page) {
    return 401 + page;
}
constexpr std::int32_t accessibleInfoLineId(int line) {
    return 500 + line;
}
constexpr std::int32_t accessibleVoicesId = 503;
constexpr std::int32_t accessibleListItemId(int item) {
    return 1001 + item;
}

class AccessiblePanel final : public AccessibleTree {
  public:
    explicit AccessiblePanel(SynthEditor* editor) : editor(editor) {}

    std::vector<AccessibleItem> items() override;
    AccessibleText name(std::int32_t id) override;
    AccessibleText value(std::int32_t id) override;
    AccessibleText actionName(std::int32_t id) override;
    bool doDefaultAction(std::int32_t id) override;
    bool setValue(std::int32_t id, const char* text) override;

    // Passes a change on to the open panel's window.
    void note(AccessibleChange change, std::int32_t id) const;
    // A parameter's value changed (a switch's state with it).
    void noteParameter(int index);
    // Every item under view (a page) appeared or went; the panel's list of
    // items changed with them.
    void noteItemsUnder(View* view, AccessibleChange change);
    // The list of button (its popup) opened or is closing.
    void noteList(PopupButton* button, AccessibleChange change);

  private:
    enum Kind { KindControl, KindListItem, KindText };
    struct Entry {
        AccessibleItem item;
        Kind kind;
        View* view;
        // The list a list item is in, and its index there.
        RadioGroup* list;
        int index;
    };
    void collect(View* view, std::vector<Entry>& out);
    bool classify(View* view, Entry& entry);
    void addListItems(RadioGroup* list, std::vector<Entry>& out);
    bool find(std::int32_t id, Entry& found);
    std::uint32_t controlStates(Control* control, AccessibleRole role) const;

    SynthEditor* editor;
};
