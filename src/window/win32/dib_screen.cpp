/*
 * Holds the pixels in a bitmap whose memory the canvas writes directly, and copies rectangles of
 * it to the window through a temporary memory context.
 */
#include "window/win32/dib_screen.h"

DibScreen::DibScreen(HWND hwnd, int width, int height) : hwnd(hwnd) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // positive: rows bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    void* memory = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    // On failure bits stays null and the size 0, which ScreenCanvas takes as having no pixels.
    if (bitmap && memory) {
        bits = static_cast<std::uint32_t*>(memory);
        this->width = width;
        this->height = height;
    }
}

DibScreen::~DibScreen() {
    if (bitmap) {
        DeleteObject(bitmap);
    }
}

void DibScreen::present(int x0, int y0, int x1, int y1) {
    // Without a window GetDC would hand out the whole screen.
    if (!hwnd || !bitmap) {
        return;
    }
    HDC windowContext = GetDC(hwnd);
    HDC memoryContext = CreateCompatibleDC(windowContext);
    HGDIOBJ previous = SelectObject(memoryContext, bitmap);
    // The corners are inclusive, hence the + 1: 10 to 19 is 10 pixels.
    BitBlt(windowContext, x0, y0, x1 - x0 + 1, y1 - y0 + 1, memoryContext, x0, y0, SRCCOPY);
    // A bitmap still selected into a context cannot be deleted, so the previous one goes back
    // first.
    SelectObject(memoryContext, previous);
    DeleteDC(memoryContext);
    ReleaseDC(hwnd, windowContext);
}
