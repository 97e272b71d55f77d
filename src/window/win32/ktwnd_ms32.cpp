/*
 * Ties one Win32 window to the window layer, turning its messages into events and the layer's
 * requests into Win32 calls. The constructor stores the object in the window's user data, where
 * windowProc finds it and hands each message to handleMessage; before that link is set and after
 * WM_NCDESTROY clears it, messages get the default treatment. The messages arrive through
 * pumpMessages or straight from the system during calls such as SetWindowPos. What assistive
 * technology needs is built at its first request and dropped before the window is destroyed.
 */
#include "window/win32/ktwnd_ms32.h"

#include <cmath>

#include "window/accessible_tree.h"
#include "window/win32/ole_access.h"
#include "window/win32/panel_accessible.h"

namespace KTWND {

namespace {

constexpr char ClassName[] = "ktwndms32";
constexpr DWORD ChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
constexpr DWORD TopLevelStyle = WS_VISIBLE | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;
static_assert(ChildStyle == 0x52000000 && TopLevelStyle == 0x12C80000);
// The close command itself; SC_CLOSE with the low four bits used by the
// system is deliberately not matched.
constexpr WPARAM CloseCommand = 0xF060;
// Bit 30 of a key message's data: the key was already down (auto-repeat).
constexpr LPARAM KeyWasDown = LPARAM(1) << 30;

void registerWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSA windowClass = {};
    // Without this style Windows sends no double-click messages, and the three cases for them in
    // handleMessage would not be reached.
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // No background brush: the window paints every pixel itself.
    windowClass.lpszClassName = ClassName;
    // A second window registers again; the failure is harmless.
    RegisterClassA(&windowClass);
}

// Frame added around the client area of a top-level window.
int frameWidth() {
    return GetSystemMetrics(SM_CXDLGFRAME);
}
int frameHeight() {
    return GetSystemMetrics(SM_CYDLGFRAME);
}
int captionHeight() {
    return GetSystemMetrics(SM_CYCAPTION);
}

// Code 0 falls through to the default and stays 0, which as both ends of the filter lets every
// message pass. Any other code not named here is taken as a Win32 message number.
UINT pumpFilter(int code) {
    switch (code) {
    case EvPaint:
        return WM_PAINT;
    case EvKeyDown:
        return WM_KEYDOWN;
    case EvKeyUp:
        return WM_KEYUP;
    default:
        return static_cast<UINT>(code);
    }
}

// The top bit tells whether the key is down at this moment; the mask leaves out the low bit, which
// speaks of earlier presses.
bool isDown(int virtualKey) {
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

// The keys a mouse message says were down; Alt is not among its flags, so
// it is the key's state as of this message.
PointerModifiers keysWith(WPARAM wParam) {
    return {(wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0,
            (GetKeyState(VK_MENU) & 0x8000) != 0};
}

} // namespace

MS32::MS32(HINSTANCE instance, HWND parent, const char* name, void* userData, int width, int height,
           WindowEventHandler handler)
    : Window(name, userData, width, height, handler), instance(instance), hwnd(parent) {
    registerWindowClass(instance, windowProc);
    isChild = parent != nullptr;
    const DWORD style = isChild ? ChildStyle : TopLevelStyle;
    hwnd = CreateWindowExA(0, ClassName, name, style, 0, 0, 0, 0, parent, nullptr, instance, this);
    // With created left false, the destructor destroys no window and noteAccessibleChange sends
    // nothing.
    if (!hwnd) {
        MessageBoxA(nullptr, "Failure calling ::CreateWindow()", "KTWND::MS32", MB_OK);
        return;
    }
    // Messages sent during CreateWindowExA find no object here and get the default treatment. The
    // window is made with no size, so that applyRect sizes it after this link and the resulting
    // WM_SIZE reaches handleMessage.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    applyRect();
    ShowWindow(hwnd, SW_SHOWDEFAULT);
    created = true;
}

MS32::~MS32() {
    dropAccessible();
    // DestroyWindow sends WM_DESTROY and WM_NCDESTROY before it returns, so the handler gets
    // EvDestroy while this object is still whole. If the window went with its parent, created is
    // already false and nothing is sent twice.
    if (created) {
        DestroyWindow(hwnd);
    }
    isOpen = false;
    created = false;
}

bool MS32::hasParent() const {
    return GetParent(hwnd) != nullptr;
}

LRESULT CALLBACK MS32::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* window = reinterpret_cast<MS32*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!window) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return window->handleMessage(message, wParam, lParam);
}

LRESULT MS32::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // Both halves are taken without a sign, so a coordinate of -1 is passed on as 65535. They are
    // a position only in the mouse button and move messages.
    const auto x = static_cast<std::uint32_t>(LOWORD(lParam));
    const auto y = static_cast<std::uint32_t>(HIWORD(lParam));
    // A case that ends in break still goes on to DefWindowProcA below; one that returns 0 keeps
    // the message from it.
    switch (message) {
    case WM_DESTROY:
        sendEvent(EvDestroy, nullptr);
        break;
    case WM_NCDESTROY:
        // The window can go with its parent before this object does; unlink
        // so the destructor does not destroy a handle that may be reused.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        created = false;
        break;
    case WM_ACTIVATE:
        // A nonzero answer from the handler keeps the message from the default procedure, which
        // would set the keyboard focus.
        if (handler && sendEvent(EvActivate, valuePayload(LOWORD(wParam) & 1)) != 0) {
            return 0;
        }
        break;
    case WM_SIZE: {
        SizePayload size{static_cast<std::int32_t>(LOWORD(lParam)),
                         static_cast<std::int32_t>(HIWORD(lParam))};
        sendEvent(EvResize, &size);
        // The handler has dealt with the new size by now; marking the whole client area makes the
        // next WM_PAINT cover all of it.
        RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE);
        break;
    }
    case WM_PAINT: {
        RECT area = {};
        if (GetUpdateRect(hwnd, &area, FALSE)) {
            // Windows keeps producing WM_PAINT while an update area remains, and drawing through
            // GetDC, as DibScreen does, does not clear it. Validating before the handler runs
            // keeps a pump inside the handler from getting the same area again.
            ValidateRect(hwnd, &area);
            RectPayload payload{area.left, area.top, area.right, area.bottom};
            sendEvent(EvPaint, &payload);
        }
        break;
    }
    case WM_CLOSE:
        // The default procedure then destroys the window, which brings WM_DESTROY and WM_NCDESTROY
        // through here.
        isOpen = false;
        break;
    case WM_SYSCOMMAND:
        if (wParam == CloseCommand) {
            isOpen = false;
        }
        break;
    case WM_KEYDOWN:
        // Repeats go to the default procedure, so the handler hears of a held key once.
        if (lParam & KeyWasDown) {
            break;
        }
        sendEvent(EvKeyDown, valuePayload(wParam & 0xFFFF));
        return 0;
    case WM_KEYUP:
        sendEvent(EvKeyUp, valuePayload(wParam & 0xFFFF));
        return 0;
    case WM_MOUSEMOVE:
        sendPointer(EvMouseMove, x, y);
        return 0;
    case WM_LBUTTONDOWN:
        // Of the pointer events, only the left press and the left double-click pass on the
        // modifiers of their message.
        sendPointer(EvLeftDown, x, y, keysWith(wParam));
        return 0;
    case WM_LBUTTONUP:
        sendPointer(EvLeftUp, x, y);
        return 0;
    case WM_LBUTTONDBLCLK:
        sendPointer(EvLeftDouble, x, y, keysWith(wParam));
        return 0;
    case WM_MBUTTONDOWN:
        sendPointer(EvMiddleDown, x, y);
        return 0;
    case WM_MBUTTONUP:
        sendPointer(EvMiddleUp, x, y);
        return 0;
    case WM_MBUTTONDBLCLK:
        sendPointer(EvMiddleDouble, x, y);
        return 0;
    case WM_RBUTTONDOWN:
        sendPointer(EvRightDown, x, y);
        return 0;
    case WM_RBUTTONUP:
        sendPointer(EvRightUp, x, y);
        return 0;
    case WM_RBUTTONDBLCLK:
        sendPointer(EvRightDouble, x, y);
        return 0;
    case WM_GETOBJECT:
        // The cast makes the negative object id match whether or not its sign was extended to 64
        // bits.
        if (static_cast<LONG>(lParam) == OBJID_CLIENT && accessibleTree) {
            if (const LRESULT answer = answerAccessible(wParam)) {
                return answer;
            }
        }
        break;
    case WM_MOUSEWHEEL: {
        // The high word is signed and a full notch is 120: -120 gives -1.0, and 60 from a finer
        // wheel gives 0.5.
        float delta = static_cast<float>(static_cast<short>(HIWORD(wParam)) / 120.0);
        sendEvent(EvWheel, &delta);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

LRESULT MS32::answerAccessible(WPARAM wParam) {
    // An unusable OleAccess is kept too, so later requests do not build it again; they return 0,
    // which sends WM_GETOBJECT to the default procedure.
    if (!ole) {
        ole = std::make_unique<OleAccess>();
    }
    if (!ole->usable()) {
        return 0;
    }
    if (!accessible) {
        accessible = new PanelAccessible(this, hwnd, ole.get());
    }
    const LRESULT answer = ole->lresultFromObject(__uuidof(IAccessible), wParam,
                                                  static_cast<IAccessible*>(accessible));
    // A failure comes back as a negative error code, which must not reach the client as an answer.
    return answer > 0 ? answer : 0;
}

// Clients elsewhere may still hold the object: it stops answering, and the
// stubs OLE keeps for them let go of it.
void MS32::dropAccessible() {
    if (accessible) {
        accessible->detach();
        ole->disconnect(static_cast<IAccessible*>(accessible));
        accessible->Release();
        accessible = nullptr;
    }
    // Goes last, because disconnect works through it and the accessible object was given a plain
    // pointer to it.
    ole.reset();
}

void MS32::noteAccessibleChange(AccessibleChange change, std::int32_t id) {
    if (!created) {
        return;
    }
    DWORD event = 0;
    switch (change) {
    case AccChangeValue:
        event = EVENT_OBJECT_VALUECHANGE;
        break;
    case AccChangeName:
        event = EVENT_OBJECT_NAMECHANGE;
        break;
    case AccChangeState:
        event = EVENT_OBJECT_STATECHANGE;
        break;
    case AccChangeShown:
        event = EVENT_OBJECT_SHOW;
        break;
    case AccChangeHidden:
        event = EVENT_OBJECT_HIDE;
        break;
    case AccChangeReorder:
        event = EVENT_OBJECT_REORDER;
        break;
    }
    // The id goes out as the child id: a positive one names an item, 0 the panel itself.
    NotifyWinEvent(event, hwnd, OBJID_CLIENT, id);
}

int MS32::pumpMessages(int code) {
    letGoOfPress();
    const UINT filter = pumpFilter(code);
    MSG message;
    // The null window lets messages for any window of this thread through, so a host's windows on
    // it are served as well.
    while (PeekMessageA(&message, nullptr, filter, filter, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
        if (message.message == WM_QUIT) {
            isOpen = false;
            return static_cast<int>(message.wParam);
        }
    }
    return 0;
}

void MS32::sleep(float milliseconds) {
    // A negative time would wrap to an almost endless wait.
    const float whole = std::trunc(milliseconds);
    // Fractions are dropped: 15.7 waits 15 ms, and 0.9 becomes Sleep(0), which only yields the
    // rest of the time slice.
    Sleep(whole > 0.0f ? static_cast<DWORD>(whole) : 0);
}

void MS32::getCursorPos(int xy[2]) {
    POINT point = {};
    GetCursorPos(&point);
    xy[0] = point.x;
    xy[1] = point.y;
}

void MS32::setCursorPos(const int xy[2]) {
    int screen[4];
    getScreenRect(screen);
    const int x = screen[0] + xy[0];
    const int y = screen[1] + xy[1];
    // Move it first: where the confinement is refused (Wine without the X
    // input extension) only the move reaches the real pointer. Confining it
    // to that pixel and releasing then leaves it there and free to move.
    SetCursorPos(x, y);
    // Right and bottom are exclusive, so this is a single pixel.
    const RECT spot{x, y, x + 1, y + 1};
    ClipCursor(&spot);
    ClipCursor(nullptr);
}

void MS32::getScreenRect(int out[4]) {
    RECT area = {};
    GetWindowRect(hwnd, &area);
    if (!hasParent()) {
        // Shift the frame rectangle so that left and top approximate the
        // client area's origin.
        const int dx = frameWidth();
        const int dy = frameHeight() + captionHeight();
        area.left += dx;
        area.right += dx;
        area.top += dy;
        area.bottom += dy;
    }
    out[0] = area.left;
    out[1] = area.top;
    out[2] = area.right;
    out[3] = area.bottom;
}

void MS32::center() {
    int screen[4];
    getScreenRect(screen);
    const int width = screen[2] - screen[0];
    const int height = screen[3] - screen[1];
    int x;
    int y;
    if (HWND parent = GetParent(hwnd)) {
        RECT parentArea = {};
        GetWindowRect(parent, &parentArea);
        // A child is placed relative to its parent, so the parent's own position is not added: a
        // panel 500 wide in a parent 800 wide gets x = 150.
        x = (parentArea.right - parentArea.left - (rect.right - rect.left)) / 2;
        y = (parentArea.bottom - parentArea.top - (rect.bottom - rect.top)) / 2;
    } else {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER);
}

void MS32::applyRect() {
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    // The rectangle gives the client size, while SetWindowPos wants the outer one. With a frame of
    // 3 and a caption of 20, 500 x 300 becomes 506 x 326.
    if (!hasParent()) {
        width += 2 * frameWidth();
        height += 2 * frameHeight() + captionHeight();
    }
    SetWindowPos(hwnd, HWND_TOP, rect.left, rect.top, width, height, 0);
}

void MS32::updateKeyState() {
    keys.leftButton = isDown(VK_LBUTTON);
    keys.middleButton = isDown(VK_MBUTTON);
    keys.rightButton = isDown(VK_RBUTTON);
    keys.shift = isDown(VK_SHIFT);
    keys.ctrl = isDown(VK_CONTROL);
    keys.alt = isDown(VK_MENU);
    // Comes after the assignments, which would overwrite anything it adds to keys.
    addHeldPress();
}

// The same record is refilled on each call, so a caller that needs it for longer takes a copy, as
// ScreenCanvas does.
NativeHandle* MS32::getNativeHandle() {
    native->instance = instance;
    native->window = hwnd;
    native->kind = NativeWin32;
    return native;
}

} // namespace KTWND
