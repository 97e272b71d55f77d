// The X11 binding of Window for Linux hosts, which hand the editor an X11
// window id as its parent. The window is a child of that id, created on the
// module's own display connection; since the host's event loop never reads
// that connection, pumpMessages and pumpOwnEvents drain it and turn X events
// into the same numbered events as the Win32 binding.
#pragma once

#include "window/window.h"
#include "window/x11/x11_headers.h"

#include <bitset>

class X11Window : public Window {
  public:
    // parent 0 makes a top-level window. When the display cannot be opened or
    // the parent does not exist, the window stays inert (created false) and
    // failure says why.
    X11Window(XWindow parent, const char* name, void* userData, int width, int height,
              WindowEventHandler handler);
    ~X11Window() override;

    int pumpMessages(int code) override;
    void sleep(float milliseconds) override;
    void getCursorPos(int xy[2]) override;
    void setCursorPos(const int xy[2]) override;
    void getScreenRect(int rect[4]) override;
    void center() override;
    void applyRect() override;
    void updateKeyState() override;
    NativeHandle* getNativeHandle() override;
    void pumpOwnEvents() override;

    // Why creation failed, or null.
    const char* failure = nullptr;
    Display* display = nullptr;
    XWindow window = 0;
    XWindow parent = 0;

  private:
    void fail(const char* reason);
    void handleEvent(XEvent& event);
    void handleButtonPress(const XButtonEvent& event);
    void handleButtonRelease(const XButtonEvent& event);
    void handleKey(XKeyEvent& event, bool press);
    bool isAutoRepeatRelease(const XKeyEvent& event);
    bool isDoubleClick(const XButtonEvent& event);

    Atom deleteWindowAtom = 0;
    std::bitset<256> keysDown;
    int knownWidth = 0;
    int knownHeight = 0;
    // The last press that could start a double click.
    unsigned int lastButton = 0;
    Time lastPressTime = 0;
    int lastPressX = 0;
    int lastPressY = 0;
};
