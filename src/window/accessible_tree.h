// What a window needs from above to tell assistive technology (a screen
// reader) about the panel it shows: a flat list of the items on view, each
// with a stable id, a role, states and a rectangle, their texts, and what
// the user can do with them. The window layer declares it; the editor
// answers. A binding translates it into the platform's accessibility
// interface (Win32: IAccessible over WM_GETOBJECT) and passes the editor's
// change notes on (NotifyWinEvent).
#pragma once

#include <cstdint>
#include <vector>

#include "window/window.h"

enum AccessibleRole : std::int32_t {
    AccRoleSlider,
    AccRoleComboBox,
    AccRoleCheckButton,
    AccRolePushButton,
    AccRolePageTab,
    AccRoleListItem,
    AccRoleStaticText,
};

enum AccessibleState : std::uint32_t {
    AccStateChecked = 1u << 0,
    AccStateSelected = 1u << 1,
    AccStateSelectable = 1u << 2,
    AccStateExpanded = 1u << 3,
    AccStateCollapsed = 1u << 4,
    AccStateHasPopup = 1u << 5,
    AccStateReadOnly = 1u << 6,
};

// One item on view; bounds in window client coordinates, right and bottom
// exclusive. Ids are positive and stay with what they stand for while the
// panel lives, so a note about an item can name it.
struct AccessibleItem {
    std::int32_t id;
    AccessibleRole role;
    std::uint32_t states;
    RectPayload bounds;
};

// A text for the platform, always terminated, cut to the buffer.
struct AccessibleText {
    char chars[256] = {};
};

// What changed, for the notes a window passes on.
enum AccessibleChange : std::int32_t {
    AccChangeValue,
    AccChangeName,
    AccChangeState,
    AccChangeShown,
    AccChangeHidden,
    // The list of items as a whole changed (id 0: the panel itself).
    AccChangeReorder,
};

class AccessibleTree {
  public:
    // The items on view now, in drawing order.
    virtual std::vector<AccessibleItem> items() = 0;
    // Texts of an item; an id not on view gives empty texts.
    virtual AccessibleText name(std::int32_t id) = 0;
    virtual AccessibleText value(std::int32_t id) = 0;
    // What the default action is called ("Press", "Check", …); empty: none.
    virtual AccessibleText actionName(std::int32_t id) = 0;
    // Does what a click on the item does. False for an id not on view or
    // one without an action.
    virtual bool doDefaultAction(std::int32_t id) = 0;
    // Sets the item's value from text, as the user's edit. False when the
    // item takes no value or the text is not one it takes.
    virtual bool setValue(std::int32_t id, const char* text) = 0;

  protected:
    ~AccessibleTree() = default;
};
