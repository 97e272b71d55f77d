#include "top_window.h"

#include <windows.h>

namespace {

constexpr const char* ClassName = "vornhost";
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

class Win32TopWindow : public TopWindow {
  public:
    explicit Win32TopWindow(HWND hwnd) : hwnd(hwnd) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~Win32TopWindow() override { DestroyWindow(hwnd); }

    void* parentHandle() override { return hwnd; }

    bool handleEvents() override {
        // After a wait that ran out with no input there is nothing to take,
        // and asking would cost a round trip each period (to the wineserver
        // under Wine).
        if (!mayHaveMessages) {
            return !closed;
        }
        mayHaveMessages = false;
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                closed = true;
                break;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return !closed;
    }

    void wait(std::chrono::microseconds time) override {
        // Rounded up to whole milliseconds: rounding down would return a
        // fraction early and leave the host to spin it away.
        const auto milliseconds = (time.count() + 999) / 1000;
        // Input already in the queue counts too: the editor's own pump may
        // have looked at it since the host took its messages.
        mayHaveMessages =
            MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(milliseconds), QS_ALLINPUT,
                                        MWMO_INPUTAVAILABLE) != WAIT_TIMEOUT;
    }

    // The editor's own message pump dispatches this window's messages too,
    // so a close request only raises the flag; the host's loop acts on it.
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Win32TopWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && message == WM_CLOSE) {
            self->closed = true;
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

  private:
    HWND hwnd;
    bool closed = false;
    bool mayHaveMessages = true;
};

} // namespace

std::unique_ptr<TopWindow> createTopWindow(const char* title, int width, int height,
                                           std::string& reason) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Win32TopWindow::windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = ClassName;
    RegisterClassA(&windowClass);

    RECT frame = {0, 0, width, height};
    AdjustWindowRect(&frame, Style, FALSE);
    HWND hwnd = CreateWindowExA(0, ClassName, title, Style, CW_USEDEFAULT, CW_USEDEFAULT,
                                frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                nullptr, instance, nullptr);
    if (!hwnd) {
        reason = "cannot create a window (error " + std::to_string(GetLastError()) + ")";
        return nullptr;
    }
    auto window = std::make_unique<Win32TopWindow>(hwnd);
    ShowWindow(hwnd, SW_SHOWDEFAULT);
    UpdateWindow(hwnd);
    return window;
}
