#include "lv2/editor_window.h"

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace {

::Window newestChild(Display* display, ::Window parent) {
    ::Window root = 0;
    ::Window up = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    ::Window found = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) && count > 0) {
        found = children[count - 1]; // the newest, should the host have put others there
    }
    if (children) {
        XFree(children);
    }
    return found;
}

} // namespace

unsigned long editorWindowIn(unsigned long parent) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return 0;
    }
    // The module has sent its requests, but the server may serve this
    // connection first.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    ::Window found = newestChild(display, parent);
    while (!found && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        found = newestChild(display, parent);
    }
    XCloseDisplay(display);
    return found;
}
