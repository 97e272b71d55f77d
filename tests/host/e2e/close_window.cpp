// Asks the reference host's top-level window with the title given as the
// argument to close, as a user clicking its close box would: WM_DELETE_WINDOW
// on X11, WM_CLOSE on Windows. Exit code 0 when the window was found and
// asked, 1 otherwise.
#if defined(_WIN32)
#include <windows.h>

int main(int argc, char** argv) {
    HWND window = argc == 2 ? FindWindowA("vornhost", argv[1]) : nullptr;
    return window && PostMessageA(window, WM_CLOSE, 0, 0) ? 0 : 1;
}
#else
#include <X11/Xlib.h>

#include <cstring>

namespace {

::Window findNamed(Display* display, ::Window parent, const char* name) {
    ::Window root = 0;
    ::Window up = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) {
        return 0;
    }
    ::Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            if (std::strcmp(title, name) == 0) {
                found = children[i];
            }
            XFree(title);
        }
        // A reparenting window manager puts the window inside a frame of its own.
        if (!found) {
            found = findNamed(display, children[i], name);
        }
    }
    if (children) {
        XFree(children);
    }
    return found;
}

} // namespace

int main(int argc, char** argv) {
    Display* display = argc == 2 ? XOpenDisplay(nullptr) : nullptr;
    if (!display) {
        return 1;
    }
    const ::Window window = findNamed(display, DefaultRootWindow(display), argv[1]);
    if (window) {
        XEvent event = {};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &event);
        XFlush(display);
    }
    XCloseDisplay(display);
    return window ? 0 : 1;
}
#endif
