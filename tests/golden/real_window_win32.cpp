#include "real_window.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

class Win32RealWindow : public RealWindow {
  public:
    explicit Win32RealWindow(HWND host) : host(host) {}

    bool find() override {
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
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!section)
            return false;
        HDC windowContext = GetDC(editor);
        HDC memoryContext = CreateCompatibleDC(windowContext);
        HGDIOBJ previous = SelectObject(memoryContext, section);
        const bool copied = BitBlt(memoryContext, 0, 0, width, height, windowContext, 0, 0, SRCCOPY) != 0;
        GdiFlush();
        if (copied) {
            std::memcpy(pixels, bits, static_cast<std::size_t>(width) * height * 4);
            for (int i = 0; i < width * height; ++i)
                pixels[i] &= 0xFFFFFF;
        }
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

// Wine starts Unix programs but cannot wait for them, so the shell leaves a
// file with xdotool's exit status behind, and this waits for the file.
bool xdotool(const std::string& arguments) {
    static int calls = 0;
    const std::string mark =
        "/tmp/vorn-golden-xdotool-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++calls);
    std::string windowsMark = "Z:" + mark;
    for (char& c : windowsMark)
        if (c == '/')
            c = '\\';
    std::string command = "/bin/sh -c \"/usr/bin/xdotool " + arguments + "; echo $? >" + mark + ".part; mv " + mark +
                          ".part " + mark + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const DWORD end = GetTickCount() + 10000;
    while (GetFileAttributesA(windowsMark.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount() > end)
            return false;
        Sleep(2);
    }
    // Written whole before it is renamed, so it is complete once it is there.
    char status[8] = {};
    if (std::FILE* file = std::fopen(windowsMark.c_str(), "r")) {
        if (!std::fgets(status, sizeof status, file))
            status[0] = 0;
        std::fclose(file);
    }
    DeleteFileA(windowsMark.c_str());
    return std::strcmp(status, "0\n") == 0;
}
