#include "top_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cstdint>

namespace {

class X11TopWindow : public TopWindow {
  public:
    X11TopWindow(Display* display, const char* title, int width, int height) : display(display) {
        const int screen = DefaultScreen(display);
        window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0,
                                     static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                     BlackPixel(display, screen), BlackPixel(display, screen));
        XStoreName(display, window, title);
        // The panel has a fixed size.
        XSizeHints* hints = XAllocSizeHints();
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints(display, window, hints);
        XFree(hints);
        deleteAtom = XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display, window, &deleteAtom, 1);
        XSelectInput(display, window, StructureNotifyMask);
        XMapWindow(display, window);
        // The editor makes its child on a connection of its own, so the
        // window must exist on the server before its id is handed out.
        XSync(display, False);
    }
    ~X11TopWindow() override {
        if (!destroyed)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    void* parentHandle() override {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
    }

    bool handleEvents() override {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteAtom)
                closed = true;
            if (event.type == DestroyNotify && event.xdestroywindow.window == window)
                closed = destroyed = true;
        }
        return !closed;
    }

    void wait(int milliseconds) override {
        pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, milliseconds);
    }

  private:
    Display* display;
    ::Window window = 0;
    Atom deleteAtom = 0;
    bool closed = false;
    bool destroyed = false;
};

} // namespace

std::unique_ptr<TopWindow> createTopWindow(const char* title, int width, int height,
                                           std::string& reason) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        reason = "no display";
        return nullptr;
    }
    return std::make_unique<X11TopWindow>(display, title, width, height);
}
