// Finds the editor's window inside a music host's window and reads it back,
// for the tests that run the plug-in in real hosts.
//
//     editor_probe find TITLE        prints the editor window's id and its
//                                    screen position: "ID X Y"
//     editor_probe shot ID OUT.png   writes what the window shows, all of it
//
// The editor's window is the one of the panel's size with no children under
// the top-level window named TITLE (hosts put one or two windows of their
// own between). Exit status 0 on success, 1 when there is no such window or
// it cannot be read yet, 2 on a bad command line.
#include "png_file.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int PanelWidth = 680;
constexpr int PanelHeight = 420;

// A window of ours that went away between two requests is a miss to try
// again, not the end of the probe.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

std::vector<::Window> childrenOf(Display* display, ::Window window) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    std::vector<::Window> out;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
        out.assign(children, children + count);
    }
    if (children) {
        XFree(children);
    }
    return out;
}

bool named(Display* display, ::Window window, const char* title) {
    char* name = nullptr;
    const bool same = XFetchName(display, window, &name) && name && std::strcmp(name, title) == 0;
    if (name) {
        XFree(name);
    }
    return same;
}

::Window findTitled(Display* display, ::Window window, const char* title) {
    for (const ::Window child : childrenOf(display, window)) {
        if (named(display, child, title)) {
            return child;
        }
        if (const ::Window found = findTitled(display, child, title)) {
            return found;
        }
    }
    return 0;
}

::Window findPanel(Display* display, ::Window window) {
    for (const ::Window child : childrenOf(display, window)) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, child, &attributes) || attributes.map_state != IsViewable) {
            continue;
        }
        const bool leaf = childrenOf(display, child).empty();
        if (leaf && attributes.width == PanelWidth && attributes.height == PanelHeight) {
            return child;
        }
        if (const ::Window found = findPanel(display, child)) {
            return found;
        }
    }
    return 0;
}

int find(Display* display, const char* title) {
    const ::Window top = findTitled(display, DefaultRootWindow(display), title);
    const ::Window panel = top ? findPanel(display, top) : 0;
    if (!panel) {
        return 1;
    }
    int x = 0;
    int y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, panel, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    std::printf("%lu %d %d\n", panel, x, y);
    return 0;
}

int shot(Display* display, ::Window window, const char* path) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        return 1;
    }
    const int width = attributes.width;
    const int height = attributes.height;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) {
        return 1;
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<std::size_t>(y) * width + x] =
                static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    std::string error;
    if (!writePngFile(path, pixels.data(), width, height, error)) {
        std::fprintf(stderr, "editor_probe: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool findCommand = argc == 3 && std::strcmp(argv[1], "find") == 0;
    const bool shotCommand = argc == 4 && std::strcmp(argv[1], "shot") == 0;
    if (!findCommand && !shotCommand) {
        std::fprintf(stderr, "usage: editor_probe find TITLE | shot ID OUT.png\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return 1;
    }
    XSetErrorHandler(ignoreError);
    const int status = findCommand ? find(display, argv[2]) : shot(display, std::strtoul(argv[2], nullptr, 0), argv[3]);
    XCloseDisplay(display);
    return status;
}
