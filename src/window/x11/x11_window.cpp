/*
 * Runs one window over its own X connection and turns X events into the toolkit's numbered events.
 * pumpMessages takes events off the queue and handleEvent sorts them; key and button helpers
 * filter auto-repeat and detect double clicks before anything reaches the handler. Two fields
 * steer the rest: display is null once setup has failed, and created is true only while the native
 * window is known to exist. Methods test one or both before they talk to the server.
 */
#include "window/x11/x11_window.h"

#include "window/x11/x11_errors.h"
#include "window/x11/x11_keys.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// StructureNotifyMask brings both ConfigureNotify and DestroyNotify. ClientMessage needs no mask.
constexpr long eventMask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                           ButtonReleaseMask | PointerMotionMask | StructureNotifyMask |
                           FocusChangeMask;

// The Windows default: a second press of the same button within this time
// and distance of the first is a double click.
constexpr Time DoubleClickMilliseconds = 500;
constexpr int DoubleClickDistance = 4;

// The codes one mouse button can send; twice takes the place of down on the second press of a
// double click.
struct ButtonCodes {
    std::uint32_t down;
    std::uint32_t up;
    std::uint32_t twice;
};

// X buttons 1 to 3 are left, middle and right.
const ButtonCodes* codesFor(unsigned int button) {
    // Static, because callers get a pointer into the table.
    static constexpr ButtonCodes codes[3] = {{EvLeftDown, EvLeftUp, EvLeftDouble},
                                             {EvMiddleDown, EvMiddleUp, EvMiddleDouble},
                                             {EvRightDown, EvRightUp, EvRightDouble}};
    return button >= Button1 && button <= Button3 ? &codes[button - Button1] : nullptr;
}

// Values other than the three named ones pass through as X event types. Code 0 also ends up here,
// but pumpMessages does not use the result then.
int eventTypeFor(int code) {
    switch (code) {
    case EvPaint:
        return Expose;
    case EvKeyDown:
        return KeyPress;
    case EvKeyUp:
        return KeyRelease;
    default:
        return code;
    }
}

// Coordinates travel as unsigned 16-bit values, as in a Win32 message.
std::uint32_t word(int value) {
    // A position of -3 becomes 65533.
    return static_cast<std::uint32_t>(value) & 0xFFFF;
}

// X refuses windows of size 0.
unsigned int side(int value) {
    return static_cast<unsigned int>(std::max(value, 1));
}

} // namespace

// Each early return goes through fail, which leaves display null and created false, so the object
// can still be used and destroyed but shows nothing.
X11Window::X11Window(XWindow parentWindow, const char* name, void* userData, int width, int height,
                     WindowEventHandler handler)
    : Window(name, userData, width, height, handler), parent(parentWindow) {
    isChild = parentWindow != 0;
    display = XOpenDisplay(nullptr);
    if (!display) {
        fail("cannot open the X display");
        return;
    }
    // The parent id comes from the caller and may be stale, so errors are kept before the first
    // request that uses it.
    keepErrors(display);
    const int screen = DefaultScreen(display);
    XWindow container = isChild ? parentWindow : RootWindow(display, screen);
    XWindowAttributes parentAttributes;
    if (!XGetWindowAttributes(display, container, &parentAttributes) || takeError(display)) {
        fail("the parent window does not exist");
        return;
    }
    // The screen canvas copies its pixels as they are: 8 bits each of red,
    // green and blue in a 32-bit word.
    XVisualInfo visual;
    if (!XMatchVisualInfo(display, screen, 24, TrueColor, &visual)) {
        fail("the display offers no 24-bit TrueColor visual");
        return;
    }
    XSetWindowAttributes attributes = {};
    attributes.background_pixmap = None; // every pixel is painted by the module
    // The visual may differ from the parent's. Without a border pixel and colormap of its own, the
    // window would then be refused with BadMatch.
    attributes.border_pixel = 0;
    attributes.colormap = XCreateColormap(display, container, visual.visual, AllocNone);
    attributes.event_mask = eventMask;
    window = XCreateWindow(display, container, 0, 0, side(width), side(height), 0, visual.depth,
                           InputOutput, visual.visual,
                           CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask, &attributes);
    // Xlib chooses the id itself and returns before the server has answered, so a refusal shows up
    // only through takeError.
    if (!window || takeError(display)) {
        window = 0;
        fail("Failure calling XCreateWindow()");
        return;
    }
    if (!isChild) {
        XStoreName(display, window, this->name.c_str());
        // With this protocol registered, the close button arrives as a ClientMessage; otherwise
        // the window manager may cut the connection.
        deleteWindowAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display, window, &deleteWindowAtom, 1);
    }
    // Held keys then repeat as presses without releases in between.
    XkbSetDetectableAutoRepeat(display, True, nullptr);
    // Starting from the requested size means a ConfigureNotify that merely repeats it sends no
    // EvResize.
    knownWidth = width;
    knownHeight = height;
    applyRect();
    XMapWindow(display, window);
    XFlush(display);
    created = true;
}

// created is already false if setup failed or DestroyNotify was handled, so EvDestroy is not sent
// twice. It goes out before XDestroyWindow, while the handler can still query the window.
X11Window::~X11Window() {
    if (created) {
        sendEvent(EvDestroy, nullptr);
        XDestroyWindow(display, window);
    }
    isOpen = false;
    created = false;
    if (display) {
        // The window may have vanished with its parent before the event was read. Syncing first
        // lets the resulting error arrive while it is still being kept.
        XSync(display, False);
        forgetErrors(display);
        XCloseDisplay(display);
    }
}

void X11Window::fail(const char* reason) {
    failure = reason;
    // The only report a user sees on Windows is a message box; the X11
    // binding has no dialog of its own and says it on the error stream.
    std::fprintf(stderr, "KTWND::X11: %s\n", reason);
    // Closing the connection also frees what was created on it, such as the colormap.
    if (display) {
        forgetErrors(display);
        XCloseDisplay(display);
        display = nullptr;
    }
}

int X11Window::pumpMessages(int code) {
    letGoOfPress();
    if (!display) {
        return 0;
    }
    const int type = eventTypeFor(code);
    XEvent event;
    // XPending is asked first because XNextEvent blocks on an empty queue. For a single type,
    // XCheckTypedEvent takes matching events and leaves the others queued in order: EvPaint
    // removes only Expose events.
    while (code == 0 ? XPending(display) > 0 : XCheckTypedEvent(display, type, &event)) {
        if (code == 0) {
            XNextEvent(display, &event);
        }
        handleEvent(event);
    }
    return 0;
}

void X11Window::pumpOwnEvents() {
    // This also ends a held press, since pumpMessages lets go of it first.
    pumpMessages(0);
}

void X11Window::handleEvent(XEvent& event) {
    if (event.xany.window != window) {
        return;
    }
    switch (event.type) {
    case Expose: {
        const XExposeEvent& area = event.xexpose;
        if (area.width <= 0 || area.height <= 0) {
            break;
        }
        // Each exposed rectangle becomes its own EvPaint: x 10 with width 20 gives right 30.
        RectPayload payload{area.x, area.y, area.x + area.width, area.y + area.height};
        sendEvent(EvPaint, &payload);
        break;
    }
    case ConfigureNotify:
        // ConfigureNotify also reports moves and restacking, which the toolkit is not told about.
        // The known size is stored before sending, so a handler that pumps again does not get the
        // same size twice.
        if (event.xconfigure.width != knownWidth || event.xconfigure.height != knownHeight) {
            knownWidth = event.xconfigure.width;
            knownHeight = event.xconfigure.height;
            SizePayload size{static_cast<std::int32_t>(word(knownWidth)),
                             static_cast<std::int32_t>(word(knownHeight))};
            sendEvent(EvResize, &size);
        }
        break;
    case DestroyNotify:
        // Gone with its parent before this object: nothing left to destroy.
        if (created) {
            // Cleared before the handler runs, so that getScreenRect and center no longer ask
            // about a window that is gone.
            created = false;
            sendEvent(EvDestroy, nullptr);
        }
        break;
    case FocusIn:
    case FocusOut:
        if (event.type == FocusIn) {
            // Keys released while another window had the focus were never
            // seen going up; forget them.
            char pressed[32];
            XQueryKeymap(display, pressed);
            // The map holds one bit per keycode: keycode 38 is bit 6 of byte 4. Bits are only
            // cleared here, so a key pressed elsewhere does not count as down.
            for (std::size_t key = 0; key < keysDown.size(); ++key) {
                if (!(pressed[key / 8] & (1 << (key % 8)))) {
                    keysDown.reset(key);
                }
            }
        }
        // Other modes come from keyboard grabs, which do not really change the active window.
        if (!isChild && event.xfocus.mode == NotifyNormal) {
            sendEvent(EvActivate, valuePayload(event.type == FocusIn ? 1 : 0));
        }
        break;
    case ClientMessage:
        // The second test keeps a zero atom from matching when no close protocol was registered.
        // Only isOpen changes; the native window stays until it is destroyed.
        if (static_cast<Atom>(event.xclient.data.l[0]) == deleteWindowAtom && deleteWindowAtom) {
            isOpen = false;
        }
        break;
    case KeyPress:
    case KeyRelease:
        handleKey(event.xkey, event.type == KeyPress);
        break;
    case ButtonPress:
        handleButtonPress(event.xbutton);
        break;
    case ButtonRelease:
        handleButtonRelease(event.xbutton);
        break;
    case MotionNotify:
        sendPointer(EvMouseMove, word(event.xmotion.x), word(event.xmotion.y));
        break;
    default:
        break;
    }
}

void X11Window::handleKey(XKeyEvent& event, bool press) {
    const unsigned int keycode = event.keycode & 0xFF;
    // Index 0 is the unshifted symbol, so a key gives the same code with or without Shift. A key
    // without a virtual-key code is still sent, with value 0.
    const std::uint32_t virtualKey = virtualKeyFromKeysym(XLookupKeysym(&event, 0));
    if (press) {
        if (keysDown.test(keycode)) {
            return; // auto-repeat
        }
        keysDown.set(keycode);
        sendEvent(EvKeyDown, valuePayload(virtualKey));
        return;
    }
    // The key stays marked as down, so the press that follows is dropped by the test above and the
    // handler sees one long hold.
    if (isAutoRepeatRelease(event)) {
        return;
    }
    keysDown.reset(keycode);
    sendEvent(EvKeyUp, valuePayload(virtualKey));
}

// A server without detectable auto-repeat reports a held key as release and
// press pairs with the same time stamp.
bool X11Window::isAutoRepeatRelease(const XKeyEvent& event) {
    Bool supported = False;
    // With detectable repeat on, every release is real. The queue is checked because XPeekEvent
    // would block if it were empty; a release whose paired press has not arrived yet therefore
    // counts as real.
    if (XkbGetDetectableAutoRepeat(display, &supported) ||
        XEventsQueued(display, QueuedAfterReading) == 0) {
        return false;
    }
    XEvent next;
    XPeekEvent(display, &next);
    return next.type == KeyPress && next.xkey.keycode == event.keycode &&
           next.xkey.time == event.time && next.xkey.window == event.window;
}

bool X11Window::isDoubleClick(const XButtonEvent& event) {
    // Both limits are inclusive: presses at times 1000 and 1500 with x at 10 and 14 make a double
    // click, but a second press at 1501 does not.
    const bool twice = lastButton == event.button &&
                       event.time - lastPressTime <= DoubleClickMilliseconds &&
                       std::abs(event.x - lastPressX) <= DoubleClickDistance &&
                       std::abs(event.y - lastPressY) <= DoubleClickDistance;
    // A third press starts a new pair, as on Windows.
    lastButton = twice ? 0 : event.button;
    lastPressTime = event.time;
    lastPressX = event.x;
    lastPressY = event.y;
    return twice;
}

void X11Window::handleButtonPress(const XButtonEvent& event) {
    // X reports each wheel step as a press of button 4 or 5. The matching releases are dropped,
    // because codesFor knows only buttons 1 to 3.
    if (event.button == Button4 || event.button == Button5) {
        float delta = event.button == Button4 ? 1.0f : -1.0f;
        sendEvent(EvWheel, &delta);
        return;
    }
    const ButtonCodes* codes = codesFor(event.button);
    if (!codes) {
        return;
    }
    const std::uint32_t code = isDoubleClick(event) ? codes->twice : codes->down;
    // The state is that of the keys just before the press.
    const PointerModifiers withKeys = {(event.state & ControlMask) != 0,
                                       (event.state & ShiftMask) != 0,
                                       (event.state & Mod1Mask) != 0};
    sendPointer(code, word(event.x), word(event.y), withKeys);
}

void X11Window::handleButtonRelease(const XButtonEvent& event) {
    if (const ButtonCodes* codes = codesFor(event.button)) {
        sendPointer(codes->up, word(event.x), word(event.y));
    }
}

void X11Window::sleep(float milliseconds) {
    if (display) {
        // Requests still buffered would otherwise not reach the server until after the pause.
        XFlush(display);
    }
    // Fractions are dropped: 2.7 sleeps 2 milliseconds, while 0.9 or a negative value does not
    // sleep.
    const float whole = std::trunc(milliseconds);
    if (whole > 0.0f) {
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long long>(whole)));
    }
}

void X11Window::getCursorPos(int xy[2]) {
    xy[0] = 0;
    xy[1] = 0;
    if (!display) {
        return;
    }
    XWindow root;
    XWindow child;
    int windowX;
    int windowY;
    unsigned int mask;
    // The root coordinates go straight into xy; the other results are required by the call but not
    // used.
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &xy[0], &xy[1], &windowX,
                  &windowY, &mask);
}

void X11Window::setCursorPos(const int xy[2]) {
    if (!display) {
        return;
    }
    int screen[4];
    getScreenRect(screen);
    // For a window at 100, 50 the point 5, 5 warps to 105, 55. Before creation or after
    // destruction the rectangle is all zero, so the point counts from the root's corner.
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, screen[0] + xy[0],
                 screen[1] + xy[1]);
    XFlush(display);
}

void X11Window::getScreenRect(int out[4]) {
    out[0] = out[1] = out[2] = out[3] = 0;
    if (!created) {
        return;
    }
    XWindowAttributes attributes;
    XWindow child;
    int x = 0;
    int y = 0;
    // A window's own x and y are relative to its parent, so the screen position is found by
    // translating its corner to the root.
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
        return;
    }
    out[0] = x;
    out[1] = y;
    out[2] = x + attributes.width;
    out[3] = y + attributes.height;
}

void X11Window::center() {
    if (!created) {
        return;
    }
    int screen[4];
    getScreenRect(screen);
    const int width = screen[2] - screen[0];
    const int height = screen[3] - screen[1];
    int x;
    int y;
    XWindowAttributes parentAttributes;
    // A child is placed in its parent's coordinates using the size in rect: 600 in a parent of 800
    // gives x 100. Otherwise the actual size is centred on the display. rect is not updated, so a
    // later applyRect moves the window back to the position stored there.
    if (isChild && XGetWindowAttributes(display, parent, &parentAttributes)) {
        x = (parentAttributes.width - (rect.right - rect.left)) / 2;
        y = (parentAttributes.height - (rect.bottom - rect.top)) / 2;
    } else {
        const int number = DefaultScreen(display);
        x = (DisplayWidth(display, number) - width) / 2;
        y = (DisplayHeight(display, number) - height) / 2;
    }
    XMoveResizeWindow(display, window, x, y, side(width), side(height));
    XFlush(display);
}

void X11Window::applyRect() {
    if (!display || !window) {
        return;
    }
    // side keeps an empty rect valid: left and right both 10 give a width of 1.
    XMoveResizeWindow(display, window, rect.left, rect.top, side(rect.right - rect.left),
                      side(rect.bottom - rect.top));
    XRaiseWindow(display, window);
    XFlush(display);
}

void X11Window::updateKeyState() {
    if (!display) {
        // Without a display the other flags keep their last values; only the held press is merged
        // in.
        addHeldPress();
        return;
    }
    XWindow root;
    XWindow child;
    int rootX;
    int rootY;
    int windowX;
    int windowY;
    unsigned int mask = 0;
    // One query returns buttons and modifiers together, so they belong to the same instant. The
    // assignments below overwrite the old flags, which is why the held press is added after them.
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX,
                  &windowY, &mask);
    keys.leftButton = mask & Button1Mask;
    keys.middleButton = mask & Button2Mask;
    keys.rightButton = mask & Button3Mask;
    keys.shift = mask & ShiftMask;
    keys.ctrl = mask & ControlMask;
    keys.alt = mask & Mod1Mask;
    addHeldPress();
}

NativeHandle* X11Window::getNativeHandle() {
    // Refilled on each call, so it follows the current display and window; both are null after a
    // failed setup. The record belongs to the Window, whose destructor deletes it.
    native->instance = display;
    native->window = reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
    native->kind = NativeX11;
    return native;
}
