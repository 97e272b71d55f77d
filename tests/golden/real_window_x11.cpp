#include "real_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdlib>

namespace {

// A request of ours that the server refused (a window not shown yet) is a
// failed read to try again, not the end of the process. The module puts its
// own handler in front of this one and passes on what is not its own.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

class X11RealWindow : public RealWindow {
  public:
    explicit X11RealWindow(::Window host) : display(XOpenDisplay(nullptr)), host(host) {}
    ~X11RealWindow() override {
        if (display) {
            XCloseDisplay(display);
        }
    }
    X11RealWindow(const X11RealWindow&) = delete;
    X11RealWindow& operator=(const X11RealWindow&) = delete;

    bool find() override {
        if (!display) {
            return false;
        }
        ::Window root = 0;
        ::Window parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        editor = 0;
        if (XQueryTree(display, host, &root, &parent, &children, &count) && count == 1) {
            editor = children[0];
        }
        if (children) {
            XFree(children);
        }
        XWindowAttributes attributes;
        return editor && XGetWindowAttributes(display, editor, &attributes) && attributes.map_state == IsViewable;
    }

    void origin(int& x, int& y) override {
        ::Window child = 0;
        XTranslateCoordinates(display, editor, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    }

    void pointer(int& x, int& y) override {
        ::Window root = 0;
        ::Window child = 0;
        int windowX = 0;
        int windowY = 0;
        unsigned int mask = 0;
        XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask);
    }

    void screenSize(int& width, int& height) override {
        width = DisplayWidth(display, DefaultScreen(display));
        height = DisplayHeight(display, DefaultScreen(display));
    }

    bool read(std::uint32_t* pixels, int width, int height) override {
        XImage* image = XGetImage(display, editor, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (!image) {
            return false;
        }
        // The module presents 0x..RRGGBB pixels as they are, which only a
        // visual with these masks shows as the colours meant.
        const bool plain = image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 && image->blue_mask == 0xFF;
        for (int y = 0; plain && y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels[y * width + x] = static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
            }
        }
        XDestroyImage(image);
        return plain;
    }

  private:
    Display* display;
    ::Window host;
    ::Window editor = 0;
};

} // namespace

void prepareWindowSystem() {
    XInitThreads();
    XSetErrorHandler(ignoreError);
}

std::unique_ptr<RealWindow> openRealWindow(void* hostWindow) {
    return std::make_unique<X11RealWindow>(static_cast<::Window>(reinterpret_cast<std::uintptr_t>(hostWindow)));
}

bool xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments).c_str()) == 0;
}
