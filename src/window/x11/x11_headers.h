// Xlib names its window ids "Window", which is our window class. The X
// headers are read with that name spelled XWindow; it is the same XID type.
#pragma once

#define Window XWindow
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#undef Window
