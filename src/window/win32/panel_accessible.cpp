/*
 * Answers a screen reader's questions about the panel and its items from the window's
 * AccessibleTree. A question about one child mostly goes through aboutChild, which has lookUp turn
 * the VARIANT into an item and then runs a lambda that fills in the reply. Methods that skip this
 * path check tree() themselves, where null means there is nothing left to ask. The object counts
 * its references and deletes itself on the last Release, while detach cuts its ties to the window
 * earlier. As an enumerator it stores only a position, not a list.
 */
#include "window/win32/panel_accessible.h"

#include "window/win32/ole_access.h"

#include <cstdio>

namespace {

// What the panel itself is called, as the host's window lists it.
constexpr char panelName[] = "vorn editor";

LONG platformRole(AccessibleRole role) {
    switch (role) {
    case AccRoleSlider:
        return ROLE_SYSTEM_SLIDER;
    case AccRoleComboBox:
        return ROLE_SYSTEM_COMBOBOX;
    case AccRoleCheckButton:
        return ROLE_SYSTEM_CHECKBUTTON;
    case AccRolePushButton:
        return ROLE_SYSTEM_PUSHBUTTON;
    case AccRolePageTab:
        return ROLE_SYSTEM_PAGETAB;
    case AccRoleListItem:
        return ROLE_SYSTEM_LISTITEM;
    case AccRoleStaticText:
        return ROLE_SYSTEM_STATICTEXT;
    }
    // A value outside the cases above is reported with the role the panel itself has.
    return ROLE_SYSTEM_CLIENT;
}

LONG platformStates(std::uint32_t states) {
    struct Pair {
        std::uint32_t ours;
        LONG theirs;
    };
    constexpr Pair pairs[] = {
        {AccStateChecked, STATE_SYSTEM_CHECKED},       {AccStateSelected, STATE_SYSTEM_SELECTED},
        {AccStateSelectable, STATE_SYSTEM_SELECTABLE}, {AccStateExpanded, STATE_SYSTEM_EXPANDED},
        {AccStateCollapsed, STATE_SYSTEM_COLLAPSED},   {AccStateHasPopup, STATE_SYSTEM_HASPOPUP},
        {AccStateReadOnly, STATE_SYSTEM_READONLY},
    };
    LONG result = 0;
    // Flags are translated one by one and combined, so Selectable with Selected gives
    // STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_SELECTED. A bit without a pair in the table is
    // dropped.
    for (const Pair& pair : pairs) {
        if (states & pair.ours) {
            result |= pair.theirs;
        }
    }
    return result;
}

// Overwrites the VARIANT without VariantClear: an out parameter may arrive uninitialised, and
// clearing it could free a stray pointer.
void setInteger(VARIANT* out, LONG value) {
    *out = {};
    out->vt = VT_I4;
    out->lVal = value;
}

void setEmpty(VARIANT* out) {
    *out = {};
    out->vt = VT_EMPTY;
}

// The three overloads let aboutChild empty its answer whatever the type: null for a string or an
// object, VT_EMPTY for a VARIANT.
void clearAnswer(BSTR* out) {
    *out = nullptr;
}
void clearAnswer(VARIANT* out) {
    setEmpty(out);
}
void clearAnswer(IDispatch** out) {
    *out = nullptr;
}

// Accepts a child id as a 32-bit or 16-bit integer. For another type it returns false and leaves
// id alone, which lookUp reports as E_INVALIDARG.
bool childId(const VARIANT& child, LONG& id) {
    if (child.vt == VT_I4) {
        id = child.lVal;
        return true;
    }
    if (child.vt == VT_I2) {
        id = child.iVal;
        return true;
    }
    return false;
}

} // namespace

// The creator holds the first reference, since the count starts at 1. The three pointers are
// borrowed and must stay valid until detach.
PanelAccessible::PanelAccessible(Window* window, HWND hwnd, const OleAccess* ole)
    : window(window), hwnd(hwnd), ole(ole) {}

// Drops the borrowed pointers but no reference, so clients may go on holding the object. It must
// run before the window or the OleAccess goes away; afterwards tree() returns null, which the
// methods test before they use hwnd or ole.
void PanelAccessible::detach() {
    window = nullptr;
    hwnd = nullptr;
    ole = nullptr;
}

// Null both after detach and when the window has no tree; callers answer CO_E_OBJNOTCONNECTED in
// either case.
AccessibleTree* PanelAccessible::tree() const {
    return window ? window->accessibleTree : nullptr;
}

HRESULT PanelAccessible::QueryInterface(REFIID iid, void** out) {
    if (!out) {
        return E_POINTER;
    }
    // Both base interfaces derive from IUnknown, so a direct cast to it would be ambiguous. Going
    // through IAccessible settles that and gives the same IUnknown pointer each time, which COM
    // uses to tell objects apart.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *out = static_cast<IAccessible*>(this);
    } else if (iid == __uuidof(IEnumVARIANT)) {
        *out = static_cast<IEnumVARIANT*>(this);
    } else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG PanelAccessible::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references));
}

ULONG PanelAccessible::Release() {
    // The count is kept in a local because the member is gone once the object has deleted itself.
    const LONG left = InterlockedDecrement(&references);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

HRESULT PanelAccessible::GetTypeInfoCount(UINT* count) {
    if (!count) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT PanelAccessible::GetTypeInfo(UINT, LCID, ITypeInfo**) {
    return E_NOTIMPL;
}

HRESULT PanelAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT PanelAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                UINT*) {
    return E_NOTIMPL;
}

HRESULT PanelAccessible::lookUp(const VARIANT& child, AccessibleItem& item, bool& self) const {
    AccessibleTree* panel = tree();
    if (!panel) {
        return CO_E_OBJNOTCONNECTED;
    }
    LONG id = 0;
    if (!childId(child, id)) {
        return E_INVALIDARG;
    }
    self = id == CHILDID_SELF;
    if (self) {
        return S_OK;
    }
    // The match is copied into item, so the caller does not depend on the list it came from. An id
    // the client remembers from an earlier view ends in E_INVALIDARG if no current item has it.
    for (const AccessibleItem& candidate : panel->items()) {
        if (candidate.id == id) {
            item = candidate;
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

// The form for questions without a single answer pointer. The answer runs only after lookUp found
// a tree, which is why the lambdas use tree(), hwnd and ole without testing them again.
template <class Answer> HRESULT PanelAccessible::aboutChild(const VARIANT& child, Answer answer) {
    AccessibleItem item = {};
    bool self = false;
    const HRESULT found = lookUp(child, item, self);
    if (FAILED(found)) {
        return found;
    }
    return answer(item, self);
}

template <class Out, class Answer>
HRESULT PanelAccessible::aboutChild(const VARIANT& child, Out* out, Answer answer) {
    if (!out) {
        return E_POINTER;
    }
    // Clearing comes before the look-up so that a failure leaves the client no leftover pointer to
    // free.
    clearAnswer(out);
    return aboutChild(child, answer);
}

// The synthesizer's texts are bytes of the system's code page.
HRESULT PanelAccessible::textResult(const AccessibleText& text, BSTR* out) const {
    // One wide character per byte is enough room, as a byte of the code page yields at most one
    // UTF-16 unit.
    wchar_t wide[sizeof text.chars];
    // With a length of -1 the terminator is converted and counted too: "Gain" returns 5, and 4
    // characters go into the string. A failed conversion returns 0 and gives an empty string.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.chars, -1, wide, sizeof text.chars);
    *out = ole->allocString(wide, length > 0 ? static_cast<UINT>(length - 1) : 0);
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT PanelAccessible::get_accParent(IDispatch** parent) {
    if (!parent) {
        return E_POINTER;
    }
    *parent = nullptr;
    if (!tree()) {
        return CO_E_OBJNOTCONNECTED;
    }
    // The parent is the standard object of this same window, one level above its client area, and
    // not the host's window.
    return ole->windowObject(hwnd, parent);
}

HRESULT PanelAccessible::get_accChildCount(LONG* count) {
    if (!count) {
        return E_POINTER;
    }
    AccessibleTree* panel = tree();
    if (!panel) {
        return CO_E_OBJNOTCONNECTED;
    }
    *count = static_cast<LONG>(panel->items().size());
    return S_OK;
}

// The children are simple elements: they have no object of their own.
HRESULT PanelAccessible::get_accChild(VARIANT child, IDispatch** out) {
    // Asking for the panel itself returns this object with a reference added. For an item, S_FALSE
    // with a null pointer tells the client to go on using this object with the child id.
    return aboutChild(child, out, [&](const AccessibleItem&, bool self) {
        return self ? QueryInterface(__uuidof(IDispatch), reinterpret_cast<void**>(out)) : S_FALSE;
    });
}

HRESULT PanelAccessible::get_accName(VARIANT child, BSTR* name) {
    return aboutChild(child, name, [&](const AccessibleItem& item, bool self) {
        if (self) {
            // The panel's name takes the same route as an item's, so textResult does the
            // conversion and allocation for both.
            AccessibleText text;
            std::snprintf(text.chars, sizeof text.chars, "%s", panelName);
            return textResult(text, name);
        }
        return textResult(tree()->name(item.id), name);
    });
}

// Values belong to what can hold one; the rest have none to give.
HRESULT PanelAccessible::get_accValue(VARIANT child, BSTR* value) {
    return aboutChild(child, value, [&](const AccessibleItem& item, bool self) {
        const bool holdsValue =
            !self && (item.role == AccRoleSlider || item.role == AccRoleComboBox ||
                      item.role == AccRoleCheckButton);
        if (!holdsValue) {
            return DISP_E_MEMBERNOTFOUND;
        }
        return textResult(tree()->value(item.id), value);
    });
}

HRESULT PanelAccessible::get_accDescription(VARIANT, BSTR* description) {
    if (!description) {
        return E_POINTER;
    }
    *description = nullptr;
    // The child is not looked up, so even an id not on view gets DISP_E_MEMBERNOTFOUND. The help,
    // help topic and shortcut answers work the same way.
    return tree() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
}

HRESULT PanelAccessible::get_accRole(VARIANT child, VARIANT* role) {
    return aboutChild(child, role, [&](const AccessibleItem& item, bool self) {
        setInteger(role, self ? ROLE_SYSTEM_CLIENT : platformRole(item.role));
        return S_OK;
    });
}

HRESULT PanelAccessible::get_accState(VARIANT child, VARIANT* state) {
    return aboutChild(child, state, [&](const AccessibleItem& item, bool self) {
        setInteger(state, self ? 0 : platformStates(item.states));
        return S_OK;
    });
}

HRESULT PanelAccessible::get_accHelp(VARIANT, BSTR* help) {
    if (!help) {
        return E_POINTER;
    }
    *help = nullptr;
    return tree() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
}

HRESULT PanelAccessible::get_accHelpTopic(BSTR* file, VARIANT, LONG* topic) {
    if (!file || !topic) {
        return E_POINTER;
    }
    *file = nullptr;
    *topic = 0;
    return tree() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
}

HRESULT PanelAccessible::get_accKeyboardShortcut(VARIANT, BSTR* shortcut) {
    if (!shortcut) {
        return E_POINTER;
    }
    *shortcut = nullptr;
    return tree() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
}

// The panel takes no keys, so only the window as a whole can hold the focus.
HRESULT PanelAccessible::get_accFocus(VARIANT* focused) {
    if (!focused) {
        return E_POINTER;
    }
    setEmpty(focused);
    if (!tree()) {
        return CO_E_OBJNOTCONNECTED;
    }
    // GetFocus sees only the calling thread's focus, so this test relies on the call arriving on
    // the window's own thread.
    if (GetFocus() != hwnd) {
        return S_FALSE;
    }
    setInteger(focused, CHILDID_SELF);
    return S_OK;
}

HRESULT PanelAccessible::get_accSelection(VARIANT* selected) {
    if (!selected) {
        return E_POINTER;
    }
    setEmpty(selected);
    return tree() ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT PanelAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
    return aboutChild(child, action, [&](const AccessibleItem& item, bool self) {
        if (self) {
            return DISP_E_MEMBERNOTFOUND;
        }
        const AccessibleText text = tree()->actionName(item.id);
        // An empty action name means the item has no action; without this test the client would be
        // given an empty string as the name of one.
        if (!text.chars[0]) {
            return DISP_E_MEMBERNOTFOUND;
        }
        return textResult(text, action);
    });
}

// Nothing on the panel keeps a selection apart from what a click picks.
HRESULT PanelAccessible::accSelect(LONG, VARIANT) {
    return tree() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
}

HRESULT PanelAccessible::accLocation(LONG* left, LONG* top, LONG* width, LONG* height,
                                     VARIANT child) {
    if (!left || !top || !width || !height) {
        return E_POINTER;
    }
    *left = *top = *width = *height = 0;
    return aboutChild(child, [&](const AccessibleItem& item, bool self) {
        // Bounds are in client coordinates, so only the corner is converted and the size comes
        // from the differences. Bounds of 10, 20, 110, 50 in a client area whose origin is at 300,
        // 200 on screen give left 310, top 220, width 100, height 30.
        RECT area = {item.bounds.left, item.bounds.top, item.bounds.right, item.bounds.bottom};
        if (self) {
            GetClientRect(hwnd, &area);
        }
        POINT corner = {area.left, area.top};
        ClientToScreen(hwnd, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = area.right - area.left;
        *height = area.bottom - area.top;
        return S_OK;
    });
}

// Siblings follow the drawing order; the panel's first and last children
// are its ends. Spatial directions are not offered.
HRESULT PanelAccessible::accNavigate(LONG direction, VARIANT start, VARIANT* end) {
    if (!end) {
        return E_POINTER;
    }
    setEmpty(end);
    AccessibleItem item = {};
    bool self = false;
    const HRESULT found = lookUp(start, item, self);
    if (FAILED(found)) {
        return found;
    }
    // One copy of the list serves both the search and the answer, so the indexes at and next refer
    // to the same order.
    const std::vector<AccessibleItem> items = tree()->items();
    std::size_t at = items.size();
    for (std::size_t i = 0; i < items.size() && !self; ++i) {
        if (items[i].id == item.id) {
            at = i;
        }
    }
    // The list's size stands for "nowhere to go" and becomes S_FALSE below. With ids 5, 7, 9, next
    // from 7 finds index 2 and answers 9, while next from 9 leaves the size in place.
    std::size_t next = items.size();
    switch (direction) {
    case NAVDIR_FIRSTCHILD:
    case NAVDIR_LASTCHILD:
        // Only the panel has children, so asking an item for its first or last child is an invalid
        // argument.
        if (!self) {
            return E_INVALIDARG;
        }
        if (!items.empty()) {
            next = direction == NAVDIR_FIRSTCHILD ? 0 : items.size() - 1;
        }
        break;
    case NAVDIR_NEXT:
        if (!self && at + 1 < items.size()) {
            next = at + 1;
        }
        break;
    case NAVDIR_PREVIOUS:
        if (!self && at > 0) {
            next = at - 1;
        }
        break;
    default:
        return S_FALSE;
    }
    if (next == items.size()) {
        return S_FALSE;
    }
    setInteger(end, items[next].id);
    return S_OK;
}

// The item drawn last under the point is the one seen there.
HRESULT PanelAccessible::accHitTest(LONG x, LONG y, VARIANT* hit) {
    if (!hit) {
        return E_POINTER;
    }
    setEmpty(hit);
    AccessibleTree* panel = tree();
    if (!panel) {
        return CO_E_OBJNOTCONNECTED;
    }
    POINT point = {x, y};
    RECT client = {};
    // Right and bottom edges are exclusive, here and for the items: a client area 200 wide takes x
    // from 0 to 199.
    if (!ScreenToClient(hwnd, &point) || !GetClientRect(hwnd, &client) || point.x < client.left ||
        point.x >= client.right || point.y < client.top || point.y >= client.bottom) {
        return S_FALSE;
    }
    LONG id = CHILDID_SELF;
    // The loop does not stop at a match, so a later item replaces an earlier one that it overlaps.
    // A point between items keeps CHILDID_SELF, the panel.
    for (const AccessibleItem& item : panel->items()) {
        if (point.x >= item.bounds.left && point.x < item.bounds.right &&
            point.y >= item.bounds.top && point.y < item.bounds.bottom) {
            id = item.id;
        }
    }
    setInteger(hit, id);
    return S_OK;
}

HRESULT PanelAccessible::accDoDefaultAction(VARIANT child) {
    return aboutChild(child, [&](const AccessibleItem& item, bool self) {
        // The panel has no action of its own and is ruled out before the tree is asked. An action
        // the tree turns down gets the same answer.
        return self || !tree()->doDefaultAction(item.id) ? DISP_E_MEMBERNOTFOUND : S_OK;
    });
}

HRESULT PanelAccessible::put_accName(VARIANT, BSTR) {
    return tree() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
}

// The text is read into a bounded buffer: one that does not fit is no value.
HRESULT PanelAccessible::put_accValue(VARIANT child, BSTR value) {
    return aboutChild(child, [&](const AccessibleItem& item, bool self) {
        // Combo boxes and check buttons report a value through get_accValue, but only a slider's
        // can be set here.
        if (self || item.role != AccRoleSlider) {
            return DISP_E_MEMBERNOTFOUND;
        }
        AccessibleText text;
        // The conversion returns 0 when the text and its terminator do not fit, so an oversized
        // value is refused whole and not cut short.
        if (value && !WideCharToMultiByte(CP_ACP, 0, value, -1, text.chars, sizeof text.chars,
                                          nullptr, nullptr)) {
            return E_INVALIDARG;
        }
        return tree()->setValue(item.id, text.chars) ? S_OK : E_INVALIDARG;
    });
}

HRESULT PanelAccessible::Next(ULONG count, VARIANT* out, ULONG* fetched) {
    if (!out) {
        return E_POINTER;
    }
    AccessibleTree* panel = tree();
    if (!panel) {
        return CO_E_OBJNOTCONNECTED;
    }
    const std::vector<AccessibleItem> items = panel->items();
    ULONG given = 0;
    // The cursor indexes the list as it is now, so if that has shrunk below the cursor nothing is
    // given. With 5 children and the cursor at 3, a request for 4 gives 2 and S_FALSE.
    for (; given < count && cursor < items.size(); ++given, ++cursor) {
        setInteger(&out[given], items[cursor].id);
    }
    // The client may pass null for fetched and rely on the return code.
    if (fetched) {
        *fetched = given;
    }
    return given == count ? S_OK : S_FALSE;
}

HRESULT PanelAccessible::Skip(ULONG count) {
    AccessibleTree* panel = tree();
    if (!panel) {
        return CO_E_OBJNOTCONNECTED;
    }
    const std::size_t size = panel->items().size();
    // The position stops at the current child count: from 3 with 5 children, skipping 4 leaves it
    // at 5.
    cursor = cursor + count < size ? cursor + count : size;
    return cursor < size ? S_OK : S_FALSE;
}

HRESULT PanelAccessible::Reset() {
    // QueryInterface hands out this same object as the enumerator, so everyone holding it shares
    // one cursor. A walk that must begin at the first child needs a Reset beforehand.
    cursor = 0;
    return S_OK;
}

HRESULT PanelAccessible::Clone(IEnumVARIANT** out) {
    // The pointer is nulled although the call fails, so the client cannot mistake old contents for
    // an enumerator.
    if (out) {
        *out = nullptr;
    }
    return E_NOTIMPL;
}
