// The screen canvas presented into a real X window and read back from the
// server with XGetImage, through shared memory and through a plain transfer.
#include "x11_fixture.h"

#include "window/screen_canvas.h"
#include "window/x11/x11_screen.h"

namespace x11test {
namespace {

// The tests draw into a canvas, present parts of it and read single pixels back over the host's
// connection, so a match proves that they reached the server. checkPresenting runs the same checks
// for shared memory and for the plain transfer. The remaining tests cover the row order in memory
// and a canvas that is used after its window is gone.
struct X11Screen_ : HostedWindow {
    // What the server shows at (x, y) of the child window.
    std::uint32_t shown(int x, int y) {
        XImage* image = XGetImage(hostDisplay, x11->window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) {
            // Cannot equal a real result, which is masked to 24 bits, so a failed read fails the
            // comparison.
            return 0xDEADBEEF;
        }
        const auto pixel = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    void paintWindow(unsigned long colour) {
        GC gc = XCreateGC(hostDisplay, x11->window, 0, nullptr);
        XSetForeground(hostDisplay, gc, colour);
        XFillRectangle(hostDisplay, x11->window, gc, 0, 0, ChildWidth, ChildHeight);
        XFreeGC(hostDisplay, gc);
        // The canvas presents over another connection, so the fill must be finished first or it
        // could overwrite the presented pixels.
        XSync(hostDisplay, False);
    }

    // Draws a marker into the canvas and presents one pixel, then a block.
    void checkPresenting(ScreenCanvas& canvas) {
        canvas.drawEnabled = true;
        ASSERT_EQ(canvas.beginDraw(), 0);
        canvas.fillRect(0, 0, ChildWidth - 1, ChildHeight - 1, 0xFF0000FF);
        canvas.putPixel(0, 0, 0xFFFF8040);
        canvas.endDraw();
        paintWindow(0x00FF00);
        // Both corners are included, so this is exactly one pixel, and its neighbours must keep
        // the green of paintWindow.
        canvas.present(0, 0, 0, 0);
        EXPECT_EQ(shown(0, 0), 0xFF8040u);
        EXPECT_EQ(shown(1, 0), 0x00FF00u);
        EXPECT_EQ(shown(0, 1), 0x00FF00u);
        // Columns 10 to 29 and rows 20 to 39 are copied; column 30 and row 40 are the first ones
        // left green.
        canvas.present(10, 20, 29, 39);
        EXPECT_EQ(shown(10, 20), 0x0000FFu);
        EXPECT_EQ(shown(29, 39), 0x0000FFu);
        EXPECT_EQ(shown(30, 39), 0x00FF00u);
        EXPECT_EQ(shown(29, 40), 0x00FF00u);
        // Beyond the edges only what exists is copied.
        canvas.present(ChildWidth - 2, ChildHeight - 2, ChildWidth + 50, ChildHeight + 50);
        EXPECT_EQ(shown(ChildWidth - 1, ChildHeight - 1), 0x0000FFu);
    }
};

TEST_F(X11Screen_, SharedMemoryWhereTheServerOffersIt) {
    std::unique_ptr<ScreenCanvas> canvas(createScreenCanvas(window.get(), ChildWidth, ChildHeight));
    auto* surface = dynamic_cast<X11Screen*>(canvas->surface);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->usesSharedMemory());
    checkPresenting(*canvas);
}

TEST_F(X11Screen_, PlainTransferOtherwise) {
    ScreenCanvas canvas(nullptr, ChildWidth, ChildHeight);
    // The canvas made without a window brings its own surface, which is freed here to make room
    // for one created with shared memory turned off.
    delete canvas.surface;
    auto* surface = X11Screen::create(x11->display, x11->window, ChildWidth, ChildHeight, false);
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(surface->usesSharedMemory());
    canvas.surface = surface;
    // bits has to point at the pixels of the current surface, so it changes together with it.
    canvas.bits = surface->bits;
    checkPresenting(canvas);
}

TEST_F(X11Screen_, RowsAreStoredBottomUp) {
    std::unique_ptr<ScreenCanvas> canvas(createScreenCanvas(window.get(), ChildWidth, ChildHeight));
    canvas->drawEnabled = true;
    ASSERT_EQ(canvas->beginDraw(), 0);
    canvas->putPixel(0, 0, 0x00112233);
    canvas->putPixel(0, ChildHeight - 1, 0x00445566);
    canvas->endDraw();
    // Row y is stored at ChildHeight - 1 - y: the top row starts at index 149 * 200 = 29800 and
    // the bottom row at 0.
    EXPECT_EQ(canvas->bits[(ChildHeight - 1) * ChildWidth], 0x00112233u);
    EXPECT_EQ(canvas->bits[0], 0x00445566u);
}

TEST_F(X11Screen_, OutlivesTheWindow) {
    std::unique_ptr<ScreenCanvas> canvas(createScreenCanvas(window.get(), ChildWidth, ChildHeight));
    // The window goes first on purpose: presenting and then freeing the canvas must both work
    // without it. TearDown's own reset then finds an empty pointer.
    window.reset();
    canvas->present(0, 0, 10, 10);
    canvas.reset();
}

} // namespace
} // namespace x11test
