// The editor's real window as a user's screen has it, seen from outside the
// module: found inside the host's window, read back pixel by pixel from the
// window system (XGetImage on X11, BitBlt on Win32) and worked with xdotool.
// Everything here runs on the driving thread, apart from the host's own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class RealWindow {
  public:
    virtual ~RealWindow() = default;
    // True once the editor's window exists inside the host's and is shown.
    virtual bool find() = 0;
    // Screen position of the editor window's top-left pixel.
    virtual void origin(int& x, int& y) = 0;
    // Where the pointer is, as the window system has it now.
    virtual void pointer(int& x, int& y) = 0;
    virtual void screenSize(int& width, int& height) = 0;
    // What the window shows, rows top first, each pixel 0x00RRGGBB: the
    // screen has no top byte, so it is left 0. False if it cannot be read.
    virtual bool read(std::uint32_t* pixels, int width, int height) = 0;
};

// Before the process makes any other use of the window system: X11 gets its
// locks, since two threads talk to the server.
void prepareWindowSystem();

// The editor window that the module makes in hostWindow (the handle its
// open() was given).
std::unique_ptr<RealWindow> openRealWindow(void* hostWindow);

// Runs xdotool with these arguments on the display the window is on and
// waits until it has finished; false if it failed.
bool xdotool(const std::string& arguments);
