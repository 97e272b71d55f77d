// Without a display or without the parent the X11 binding says why and stays
// inert; nothing it is asked afterwards crashes.
#include "x11_fixture.h"

#include "window/screen_canvas.h"

#include <cstdlib>
#include <string>

namespace x11test {
namespace {

void expectInert(Window& window) {
    auto* x11 = dynamic_cast<X11Window*>(&window);
    ASSERT_NE(x11, nullptr);
    EXPECT_FALSE(x11->created);
    EXPECT_NE(x11->failure, nullptr);
    EXPECT_EQ(window.pumpMessages(0), 0);
    window.pumpOwnEvents();
    window.applyRect();
    window.center();
    window.updateKeyState();
    window.sleep(-3.0f);
    int screen[4] = {-1, -1, -1, -1};
    window.getScreenRect(screen);
    EXPECT_EQ(screen[2], 0);
    int cursor[2];
    window.getCursorPos(cursor);
    const int zero[2] = {0, 0};
    window.setCursorPos(zero);
    // The canvas keeps its pixels in memory and presents nowhere.
    std::unique_ptr<ScreenCanvas> canvas(createScreenCanvas(&window, 20, 10));
    canvas->drawEnabled = true;
    ASSERT_EQ(canvas->beginDraw(), 0);
    canvas->putPixel(1, 1, 0xFFFFFFFF);
    EXPECT_EQ(canvas->getPixel(1, 1), 0xFFFFFFFFu);
    canvas->endDraw();
    canvas->present(0, 0, 19, 9);
}

TEST(X11Failure, MissingDisplay) {
    const std::string saved = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", ":93.7", 1);
    EventLog log;
    std::unique_ptr<Window> window(createPlatformWindow(nullptr, "editor", &log, 20, 10, EventLog::handle));
    setenv("DISPLAY", saved.c_str(), 1);
    expectInert(*window);
    EXPECT_STREQ(dynamic_cast<X11Window*>(window.get())->failure, "cannot open the X display");
    window.reset();
    EXPECT_TRUE(log.events.empty());
}

TEST(X11Failure, MissingParent) {
    struct Case {
        const char* what;
        void* parent;
    };
    // An id no window has, and an address that is not a headless record.
    int notARecord[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const Case& c : {Case{"unused id", asParent(0x1FFFFFF0)}, Case{"address", notARecord}}) {
        EventLog log;
        std::unique_ptr<Window> window(createPlatformWindow(c.parent, "editor", &log, 20, 10, EventLog::handle));
        expectInert(*window);
        EXPECT_STREQ(dynamic_cast<X11Window*>(window.get())->failure, "the parent window does not exist") << c.what;
        window.reset();
        EXPECT_TRUE(log.events.empty()) << c.what;
    }
}

} // namespace
} // namespace x11test
