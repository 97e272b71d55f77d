#include "top_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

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
        if (!destroyed) {
            XDestroyWindow(display, window);
        }
        XCloseDisplay(display);
    }

    void* parentHandle() override {
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window));
    }

    bool handleEvents() override {
        // After a wait that ran out with nothing on the socket there is
        // nothing to read, and asking would cost a system call each period.
        if (!mayHaveEvents) {
            return !closed;
        }
        mayHaveEvents = false;
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == ClientMessage &&
                static_cast<Atom>(event.xclient.data.l[0]) == deleteAtom) {
                closed = true;
            }
            if (event.type == DestroyNotify && event.xdestroywindow.window == window) {
                closed = destroyed = true;
            }
        }
        return !closed;
    }

    void wait(std::chrono::microseconds time) override {
        // Events Xlib already read from the socket are not seen by poll;
        // only its own queue is checked here, which costs no system call.
        if (XEventsQueued(display, QueuedAlready) > 0) {
            mayHaveEvents = true;
            return;
        }
        pollfd connection = {ConnectionNumber(display), POLLIN, 0};
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time);
        const timespec timeout = {static_cast<time_t>(seconds.count()),
                                  static_cast<long>((time - seconds).count()) * 1000};
        mayHaveEvents = ppoll(&connection, 1, &timeout, nullptr) != 0;
    }

  private:
    Display* display;
    ::Window window = 0;
    Atom deleteAtom = 0;
    bool closed = false;
    bool destroyed = false;
    bool mayHaveEvents = true;
};

} // namespace

std::unique_ptr<TopWindow> createTopWindow(const char* title, int width, int height,
                                           std::string& reason) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        reason = "no display (DISPLAY is not set)";
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        reason = std::string("no display (") + name + " cannot be opened)";
        return nullptr;
    }
    return std::make_unique<X11TopWindow>(display, title, width, height);
}
