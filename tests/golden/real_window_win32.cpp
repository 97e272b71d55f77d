/*
 * Finds the editor's window among the host window's children, copies its pixels through GDI and
 * gives positions in screen coordinates, while input goes out through the xdotool runner for Wine.
 * find() stores the handle that origin() and read() use, so it has to succeed before either is
 * called. The window itself is not owned here.
 */
#include "real_window.h"

#include "win32/wine_xdotool.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

class Win32RealWindow : public RealWindow {
  public:
    explicit Win32RealWindow(HWND host) : host(host) {}

    bool find() override {
        // Searches the direct children of host only, and anew on each call, so find() can be
        // polled until the window exists and is visible.
        editor = FindWindowExA(host, nullptr, "ktwndms32", nullptr);
        return editor && IsWindowVisible(editor);
    }

    void origin(int& x, int& y) override {
        POINT corner = {0, 0};
        ClientToScreen(editor, &corner);
        x = corner.x;
        y = corner.y;
    }

    void pointer(int& x, int& y) override {
        POINT at = {0, 0};
        GetCursorPos(&at);
        x = at.x;
        y = at.y;
    }

    void screenSize(int& width, int& height) override {
        width = GetSystemMetrics(SM_CXSCREEN);
        height = GetSystemMetrics(SM_CYSCREEN);
    }

    // Copies the window's pixels into a top-down 32-bit section through a
    // memory context, as any program reading a window's picture would.
    bool read(std::uint32_t* pixels, int width, int height) override {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // Sections are bottom-up by default; the negative height puts the top row first in memory.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!section) {
            return false;
        }
        HDC windowContext = GetDC(editor);
        HDC memoryContext = CreateCompatibleDC(windowContext);
        HGDIOBJ previous = SelectObject(memoryContext, section);
        const bool copied = BitBlt(memoryContext, 0, 0, width, height, windowContext, 0, 0, SRCCOPY) != 0;
        // GDI may batch drawing calls, so the blit has to be completed before bits is read
        // directly.
        GdiFlush();
        if (copied) {
            // Rows of 32-bit pixels need no padding, so the section is one block: 10 by 4 pixels
            // take 160 bytes.
            std::memcpy(pixels, bits, static_cast<std::size_t>(width) * height * 4);
            for (int i = 0; i < width * height; ++i) {
                pixels[i] &= 0xFFFFFF;
            }
        }
        // A bitmap still selected into a context cannot be deleted, so the earlier one goes back
        // first.
        SelectObject(memoryContext, previous);
        DeleteDC(memoryContext);
        ReleaseDC(editor, windowContext);
        DeleteObject(section);
        return copied;
    }

  private:
    HWND host;
    HWND editor = nullptr;
};

} // namespace

void prepareWindowSystem() {}

std::unique_ptr<RealWindow> openRealWindow(void* hostWindow) {
    return std::make_unique<Win32RealWindow>(static_cast<HWND>(hostWindow));
}

bool xdotool(const std::string& arguments) {
    return runXdotoolUnderWine(arguments) == 0;
}
