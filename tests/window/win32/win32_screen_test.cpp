// The screen canvas over a DIB section, presented into a real window and read
// back from the window through BitBlt.
#include "window/screen_canvas.h"
#include "window/win32/dib_screen.h"

#include "win32_fixture.h"

namespace win32test {
namespace {

// Pixels are drawn into the canvas's memory, presented to the child window and read back from the
// window itself, so both the memory layout and the copied area are checked. The canvas is created
// for the window, so SetUp makes it after the window and TearDown releases it first. Tests that
// present paint the window in a different colour beforehand, which tells copied pixels from
// untouched ones.
struct Win32Screen : HostedWindow {
    std::unique_ptr<ScreenCanvas> canvas;

    void SetUp() override {
        HostedWindow::SetUp();
        canvas.reset(createScreenCanvas(window.get(), ChildWidth, ChildHeight));
        canvas->drawEnabled = true;
    }

    void TearDown() override {
        canvas.reset();
        HostedWindow::TearDown();
    }

    // What the window shows at (x, y), read through a memory context.
    COLORREF shown(int x, int y) {
        HDC windowContext = GetDC(ms32->hwnd);
        HDC memoryContext = CreateCompatibleDC(windowContext);
        // The bitmap is made from the window's context, because a new memory context holds a
        // monochrome bitmap and one compatible with that would lose the colour.
        HBITMAP pixel = CreateCompatibleBitmap(windowContext, 1, 1);
        HGDIOBJ previous = SelectObject(memoryContext, pixel);
        BitBlt(memoryContext, 0, 0, 1, 1, windowContext, x, y, SRCCOPY);
        const COLORREF colour = GetPixel(memoryContext, 0, 0);
        // The old bitmap goes back first, as a bitmap must not be deleted while it is selected
        // into a context.
        SelectObject(memoryContext, previous);
        DeleteObject(pixel);
        DeleteDC(memoryContext);
        ReleaseDC(ms32->hwnd, windowContext);
        return colour;
    }

    void paintWindow(COLORREF colour) {
        HDC context = GetDC(ms32->hwnd);
        HBRUSH brush = CreateSolidBrush(colour);
        const RECT all{0, 0, ChildWidth, ChildHeight};
        FillRect(context, &all, brush);
        DeleteObject(brush);
        ReleaseDC(ms32->hwnd, context);
    }
};

TEST_F(Win32Screen, BitmapIsA32BitBottomUpSection) {
    auto* dib = dynamic_cast<DibScreen*>(canvas->surface);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->hwnd, ms32->hwnd);
    DIBSECTION section = {};
    // GetObject fills a whole DIBSECTION only for a DIB section. For other bitmaps it returns the
    // smaller size of a BITMAP.
    ASSERT_EQ(GetObjectA(dib->bitmap, sizeof section, &section), int(sizeof section));
    EXPECT_EQ(section.dsBmih.biWidth, ChildWidth);
    // A positive height means bottom-up rows, so y = 0 is the last row in memory and starts at
    // index 149 * 200 = 29800, while y = 149 starts at 0.
    EXPECT_EQ(section.dsBmih.biHeight, ChildHeight);
    EXPECT_EQ(section.dsBmih.biBitCount, 32);
    EXPECT_EQ(section.dsBm.bmBits, canvas->bits);

    ASSERT_EQ(canvas->beginDraw(), 0);
    canvas->putPixel(0, 0, 0x00112233);
    canvas->putPixel(0, ChildHeight - 1, 0x00445566);
    canvas->endDraw();
    EXPECT_EQ(canvas->bits[(ChildHeight - 1) * ChildWidth], 0x00112233u);
    EXPECT_EQ(canvas->bits[0], 0x00445566u);
}

TEST_F(Win32Screen, PresentingOnePixelCopiesExactlyThatPixel) {
    ASSERT_EQ(canvas->beginDraw(), 0);
    canvas->fillRect(0, 0, ChildWidth - 1, ChildHeight - 1, 0x000000FF);
    canvas->putPixel(0, 0, 0x00FF8040);
    canvas->endDraw();
    paintWindow(RGB(0, 255, 0));
    // Both corners are inclusive, so equal corners copy one pixel. Likewise 10 to 29 by 20 to 39
    // below copies 20 by 20 pixels and leaves column 30 and row 40 green.
    canvas->present(0, 0, 0, 0);
    // Canvas pixels hold red in bits 16 to 23, a COLORREF holds it in the lowest byte, so
    // 0x00FF8040 must come back as RGB(0xFF, 0x80, 0x40).
    EXPECT_EQ(shown(0, 0), RGB(0xFF, 0x80, 0x40));
    EXPECT_EQ(shown(1, 0), RGB(0, 255, 0));
    EXPECT_EQ(shown(0, 1), RGB(0, 255, 0));

    canvas->present(10, 20, 29, 39);
    EXPECT_EQ(shown(10, 20), RGB(0, 0, 0xFF));
    EXPECT_EQ(shown(29, 39), RGB(0, 0, 0xFF));
    EXPECT_EQ(shown(30, 39), RGB(0, 255, 0));
    EXPECT_EQ(shown(29, 40), RGB(0, 255, 0));
}

TEST_F(Win32Screen, ResizeMakesAFreshBitmap) {
    ASSERT_EQ(canvas->beginDraw(), 0);
    // The bitmap is filled with white and then resized to the same size, so zeros at both ends
    // show that even an unchanged size discards the old pixels.
    canvas->fillRect(0, 0, ChildWidth - 1, ChildHeight - 1, 0x00FFFFFF);
    canvas->endDraw();
    canvas->resize(ChildWidth, ChildHeight);
    auto* dib = dynamic_cast<DibScreen*>(canvas->surface);
    ASSERT_NE(dib, nullptr);
    EXPECT_EQ(dib->hwnd, ms32->hwnd);
    EXPECT_EQ(canvas->bits[0], 0u);
    EXPECT_EQ(canvas->bits[ChildWidth * ChildHeight - 1], 0u);
}

} // namespace
} // namespace win32test
