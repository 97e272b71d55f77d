/*
 * Puts a canvas's pixels on an X11 window through a second connection to the same server.
 * Construction picks the transfer once: a shared memory image if the server accepts the segment,
 * otherwise a plain image, and no image at all if the window cannot be queried. Each present then
 * clips the rectangle, copies it into that image, sends it and waits for the server, so the image
 * is free for the next call.
 */
#include "window/x11/x11_screen.h"

#include "window/x11/x11_errors.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

X11Screen* X11Screen::create(Display* windowDisplay, XWindow window, int width, int height,
                             bool allowSharedMemory) {
    if (!windowDisplay || !window || width <= 0 || height <= 0) {
        return nullptr;
    }
    // DisplayString names the server of the window's own connection, so the window id is valid on
    // the new one too.
    Display* display = XOpenDisplay(DisplayString(windowDisplay));
    if (!display) {
        return nullptr;
    }
    return new X11Screen(display, window, width, height, allowSharedMemory);
}

X11Screen::X11Screen(Display* display, XWindow window, int width, int height,
                     bool allowSharedMemory)
    : display(display), window(window), buffer(static_cast<std::size_t>(width) * height) {
    this->width = width;
    this->height = height;
    bits = buffer.data();
    // Comes before the first request that names the window, so that an error for a window already
    // gone can be kept.
    keepErrors(display);
    // Zeroed so that visual is null when the query fails; both image builders then decline and
    // present does nothing.
    XWindowAttributes attributes = {};
    XGetWindowAttributes(display, window, &attributes);
    gc = XCreateGC(display, window, 0, nullptr);
    if (!allowSharedMemory || !attachSharedImage(attributes.visual, attributes.depth)) {
        createPlainImage(attributes.visual, attributes.depth);
    }
    takeError(display);
}

X11Screen::~X11Screen() {
    // The server lets go of the segment before this side unmaps it, and the image's pointer is
    // cleared so it does not outlive the mapping.
    if (sharedMemory) {
        XShmDetach(display, &segment);
        XSync(display, False);
        shmdt(segment.shmaddr);
        image->data = nullptr;
    }
    if (image) {
        XDestroyImage(image);
    }
    if (gc) {
        XFreeGC(display, gc);
    }
    // The slot is found by the display pointer, so it is released before XCloseDisplay makes that
    // pointer invalid.
    forgetErrors(display);
    XCloseDisplay(display);
}

// Every failure leaves image null, so the constructor can build the plain image in its place.
bool X11Screen::attachSharedImage(Visual* visual, int depth) {
    if (!visual || !XShmQueryExtension(display)) {
        return false;
    }
    image = XShmCreateImage(display, visual, static_cast<unsigned int>(depth), ZPixmap, nullptr,
                            &segment, static_cast<unsigned int>(width),
                            static_cast<unsigned int>(height));
    if (!image) {
        return false;
    }
    // The row length comes from the image, which may pad rows: 400 bytes per line and 50 rows need
    // 20000 bytes.
    const std::size_t size = static_cast<std::size_t>(image->bytes_per_line) * height;
    segment.shmid = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    void* address = segment.shmid >= 0 ? shmat(segment.shmid, nullptr, 0) : nullptr;
    // shmat reports failure as -1, not null; null here means shmget gave no segment.
    if (address == nullptr || address == reinterpret_cast<void*>(-1)) {
        if (segment.shmid >= 0) {
            shmctl(segment.shmid, IPC_RMID, nullptr);
        }
        XDestroyImage(image);
        image = nullptr;
        return false;
    }
    segment.shmaddr = image->data = static_cast<char*>(address);
    segment.readOnly = False;
    // A server on another machine accepts the request and fails it later;
    // wait for its answer before relying on the segment.
    takeError(display);
    // The slot was emptied just before, so an error found now belongs to XShmAttach.
    const bool attached = XShmAttach(display, &segment) && takeError(display) == 0;
    // Marked for removal now, freed when both sides have detached.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (!attached) {
        shmdt(address);
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
        return false;
    }
    sharedMemory = true;
    return true;
}

void X11Screen::createPlainImage(Visual* visual, int depth) {
    if (!visual) {
        return;
    }
    // XDestroyImage frees the data with free().
    auto* data = static_cast<char*>(std::calloc(static_cast<std::size_t>(width) * height, 4));
    image =
        XCreateImage(display, visual, static_cast<unsigned int>(depth), ZPixmap, 0, data,
                     static_cast<unsigned int>(width), static_cast<unsigned int>(height), 32, 0);
    if (!image) {
        std::free(data);
    }
}

// Needs a non-null image and a rectangle already clipped; x1 and y1 are included. With height 10,
// image row 0 reads memory row 9.
void X11Screen::copyRows(int x0, int y0, int x1, int y1) {
    // Whole rows can be copied only when the image stores pixels exactly as the buffer does;
    // otherwise XPutPixel writes each one in the image's own byte order and pixel size.
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst &&
                        image->red_mask == 0xFF0000 && image->green_mask == 0xFF00 &&
                        image->blue_mask == 0xFF;
    for (int y = y0; y <= y1; ++y) {
        // Image row y is memory row height - 1 - y of the bottom-up buffer.
        const std::uint32_t* source = bits + static_cast<std::size_t>(height - 1 - y) * width;
        if (direct) {
            char* target = image->data + static_cast<std::size_t>(y) * image->bytes_per_line;
            std::memcpy(target + static_cast<std::size_t>(x0) * 4, source + x0,
                        static_cast<std::size_t>(x1 - x0 + 1) * 4);
            continue;
        }
        for (int x = x0; x <= x1; ++x) {
            XPutPixel(image, x, y, source[x] & 0xFFFFFF);
        }
    }
}

void X11Screen::present(int x0, int y0, int x1, int y1) {
    if (!image || !clipToSurface(*this, x0, y0, x1, y1)) {
        return;
    }
    copyRows(x0, y0, x1, y1);
    const auto columns = static_cast<unsigned int>(x1 - x0 + 1);
    const auto rows = static_cast<unsigned int>(y1 - y0 + 1);
    if (sharedMemory) {
        // False asks for no completion event; the XSync below does the waiting.
        XShmPutImage(display, window, gc, image, x0, y0, x0, y0, columns, rows, False);
    } else {
        XPutImage(display, window, gc, image, x0, y0, x0, y0, columns, rows);
    }
    // The copy happens now; with shared memory the server must also be done
    // reading before the image is written again.
    XSync(display, False);
}
