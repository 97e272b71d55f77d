// The music host's own window, into which the editor is opened: a top-level
// X11 window on Linux, a Win32 window on Windows.
#pragma once

#include <chrono>
#include <memory>
#include <string>

class TopWindow {
  public:
    virtual ~TopWindow() = default;
    // What the editor's open() is given: the X11 window id or the HWND.
    virtual void* parentHandle() = 0;
    // Handles the window's pending events; false once the user closed it.
    // Closing only raises a flag: the window stays until it is destroyed, so
    // an editor idling inside its own message pump never loses its parent.
    virtual bool handleEvents() = 0;
    // Waits until an event arrives or the time has passed; the wait may end
    // a little late, never early.
    virtual void wait(std::chrono::microseconds time) = 0;
};

// A visible window of the given client size, or null with the reason when
// none can be made (on Linux: no display).
std::unique_ptr<TopWindow> createTopWindow(const char* title, int width, int height,
                                           std::string& reason);
