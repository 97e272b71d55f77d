// A window that cannot be created says so in a message box and stays inert.
#include "window/screen_canvas.h"

#include "win32_fixture.h"

#include <atomic>

namespace win32test {
namespace {

// Waits for the failure message box on its own thread, keeps its text and
// closes it, so the test does not block on it.
struct MessageBoxCloser {
    std::atomic<bool> found{false};
    char text[128] = {};
    std::thread thread;

    MessageBoxCloser() : thread([this] { run(); }) {}
    ~MessageBoxCloser() { thread.join(); }

    void run() {
        for (int tries = 0; tries < 1000; ++tries) {
            if (HWND box = FindWindowA(nullptr, "KTWND::MS32")) {
                // A message box shows its text in the static control 0xFFFF.
                GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
                found = true;
                PostMessageA(box, WM_COMMAND, IDOK, 0);
                return;
            }
            Sleep(10);
        }
    }
};

TEST(Win32Failure, InvalidParentShowsTheMessageBoxAndLeavesAnInertWindow) {
    // A handle value no window has.
    auto* bogus = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x7FFE0F0C));
    ASSERT_FALSE(IsWindow(bogus));
    EventLog log;
    std::unique_ptr<Window> window;
    {
        MessageBoxCloser closer;
        window.reset(createPlatformWindow(bogus, "editor", &log, 40, 30, EventLog::handle));
        closer.thread.join();
        EXPECT_TRUE(closer.found);
        EXPECT_STREQ(closer.text, "Failure calling ::CreateWindow()");
        closer.thread = std::thread([] {});
    }
    auto* ms32 = dynamic_cast<KTWND::MS32*>(window.get());
    ASSERT_NE(ms32, nullptr);
    EXPECT_FALSE(ms32->created);
    EXPECT_EQ(ms32->hwnd, nullptr);
    EXPECT_TRUE(window->isOpen);

    // Every operation is harmless on the inert window.
    EXPECT_EQ(window->pumpMessages(0), 0);
    window->applyRect();
    window->center();
    window->updateKeyState();
    window->sleep(-5.0f);
    int screen[4] = {-1, -1, -1, -1};
    window->getScreenRect(screen);
    int cursor[2];
    window->getCursorPos(cursor);
    EXPECT_EQ(window->getNativeHandle()->window, nullptr);
    std::unique_ptr<ScreenCanvas> canvas(createScreenCanvas(window.get(), 40, 30));
    canvas->drawEnabled = true;
    ASSERT_EQ(canvas->beginDraw(), 0);
    canvas->putPixel(0, 0, 0x00FFFFFF);
    canvas->endDraw();
    canvas->present(0, 0, 39, 29);
    canvas.reset();
    window.reset();
    EXPECT_TRUE(log.events.empty());
}

} // namespace
} // namespace win32test
