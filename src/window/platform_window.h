// The one place where the module picks its window binding. The root view
// passes on the parent handle the host gave to the editor's open():
//
// - the address of a HeadlessParent record (window/headless/headless_parent.h)
//   gives a HeadlessWindow on every target;
// - on Windows anything else is an HWND (null: a top-level window) and gives
//   the Win32 binding KTWND::MS32;
// - on Linux anything else is an X11 window id (null: a top-level window) and
//   gives the X11 binding.
//
// A record is recognised without faulting on a value that is not one: on
// Windows a live HWND is never read as a record and other values only after
// the memory is found readable; on Linux the bytes are read through the
// kernel, which reports an unreadable address instead of faulting.
#pragma once

#include "window/window.h"

class ScreenCanvas;

Window* createPlatformWindow(void* parentWindow, const char* name, void* userData, int width,
                             int height, WindowEventHandler handler);

// The screen canvas that presents to window (width x height pixels).
ScreenCanvas* createScreenCanvas(Window* window, int width, int height);
