// The platform window the widget toolkit talks to. Everything that reaches the
// toolkit from the platform arrives as one numbered event through a single
// handler; everything the toolkit asks of the platform is one of the virtual
// operations below. The numbers and payload layouts are what every binding
// (Win32, X11, headless) must produce.
#pragma once

#include <cstdint>
#include <string>

enum WindowEvent : std::uint32_t {
    EvDestroy = 0,
    EvActivate = 2,
    EvPaint = 3,
    EvResize = 4,
    EvKeyDown = 5,
    EvKeyUp = 6,
    EvLeftDown = 7,
    EvLeftUp = 8,
    EvLeftDouble = 9,
    EvMiddleDown = 10,
    EvMiddleUp = 11,
    EvMiddleDouble = 12,
    EvRightDown = 13,
    EvRightUp = 14,
    EvRightDouble = 15,
    EvMouseMove = 16,
    EvWheel = 17,
};

// Pointer position in client coordinates. Each value comes from an unsigned
// 16-bit field, so a position left of or above the window reads near 65535.
struct PointPayload {
    std::int32_t x;
    std::int32_t y;
};

// Area to repaint in client coordinates; right and bottom are exclusive.
struct RectPayload {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

// New client size, each value an unsigned 16-bit quantity.
struct SizePayload {
    std::int32_t width;
    std::int32_t height;
};

// Modifier keys and mouse buttons as sampled by updateKeyState.
struct KeyState {
    bool ctrl;
    bool shift;
    bool alt;
    bool leftButton;
    bool middleButton;
    bool rightButton;
};

// The modifier keys a native pointer event says were down with it.
struct PointerModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// Which binding filled a NativeHandle, so the screen canvas knows how to
// present to it.
enum NativeKind : std::int32_t {
    NativeWin32 = 0,
    NativeX11 = 1,
    NativeHeadless = 2,
};

// What the screen canvas needs to present pixels. Win32: the module instance
// and the HWND. X11: the Display* and the window id. Headless: null and the
// HeadlessWindow itself.
struct NativeHandle {
    void* instance;
    void* window;
    NativeKind kind;
};

// Rectangle of the window as placed by applyRect; right and bottom exclusive.
struct WindowRect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

class Window;
class AccessibleTree;
enum AccessibleChange : std::int32_t;

// For EvWheel the payload points to one float; for EvActivate, EvKeyDown and
// EvKeyUp the payload is the value itself (see payloadValue). The result
// matters only for the double clicks (non-zero: taken) and EvActivate.
using WindowEventHandler = int (*)(Window* window, std::uint32_t code, void* payload);

// Events whose payload is a small integer carry it in the pointer itself.
inline void* valuePayload(std::uint32_t value) {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(value));
}
inline std::uint32_t payloadValue(void* payload) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(payload));
}

class Window {
  public:
    // A null name is stored as "window". rect starts as (0, 0, width, height).
    Window(const char* name, void* userData, int width, int height, WindowEventHandler handler);
    virtual ~Window();

    // Dispatches pending messages; code selects which (0 all, EvPaint, EvKeyDown,
    // EvKeyUp, or one native message number). Returns the exit code of a quit
    // message, 0 otherwise.
    virtual int pumpMessages(int code);
    virtual void sleep(float milliseconds) = 0;
    // Cursor position in screen coordinates.
    virtual void getCursorPos(int xy[2]);
    // Moves the cursor to a point relative to the window's screen rectangle.
    virtual void setCursorPos(const int xy[2]);
    // left, top, right, bottom in screen coordinates.
    virtual void getScreenRect(int rect[4]);
    virtual void center();
    // Moves and sizes the native window to rect.
    virtual void applyRect();
    // Samples the six KeyState flags into keys at this instant. A left press
    // this window delivered still counts as down, with the modifiers it came
    // with, until the window next pumps messages or delivers another button
    // event: a tap (press and release before anyone looks) is then seen by
    // one pass of the tracking loop it starts, at the press point, and ends
    // it as any release does.
    virtual void updateKeyState();
    virtual NativeHandle* getNativeHandle();
    // Delivers the events of this window that the host's own event loop does
    // not deliver. Win32 hosts dispatch the module's messages themselves, so
    // there it does nothing; an X11 window has its own display connection that
    // only this call drains. The editor's periodic idle calls it.
    virtual void pumpOwnEvents();
    // Tells assistive technology that item id of accessibleTree changed; a
    // binding that has no way to tell it does nothing.
    virtual void noteAccessibleChange(AccessibleChange change, std::int32_t id);

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    WindowRect rect;
    WindowEventHandler handler;
    KeyState keys = {};
    void* userData;
    NativeHandle* native;
    std::string name;
    bool isOpen = true;
    bool created = false;
    bool isChild = false;
    // Set by whoever opened the window while what it shows can be described
    // (the editor's panel); not owned. Null: the window offers nothing.
    AccessibleTree* accessibleTree = nullptr;

  protected:
    // Calls the handler when one is set; 0 otherwise.
    int sendEvent(std::uint32_t code, void* payload);
    // Sends a pointer event built from two unsigned 16-bit coordinates. A
    // double click the handler does not take (result 0) is followed by the
    // matching press with the same payload, so widgets that ignore double
    // clicks see a second press. A left press (or double click) is held
    // for updateKeyState with the keys it came with; any other button event
    // lets it go.
    int sendPointer(std::uint32_t code, std::uint32_t x, std::uint32_t y,
                    PointerModifiers withKeys = {});
    // Every binding's updateKeyState ends with this: a held press reads as
    // down whatever the device says by now.
    void addHeldPress();
    // Every binding's pumpMessages starts with this: from here on the
    // device's own state is the truth.
    void letGoOfPress();

  private:
    bool pressHeld = false;
    PointerModifiers pressKeys;
};
