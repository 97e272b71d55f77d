// Keeps one connection to the display open for the whole program. An X server
// started without -noreset resets when its last client goes, and refuses
// connections while it does; the tests open and close many connections.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace {

class DisplayKeeper : public ::testing::Environment {
  public:
    void SetUp() override {
        // A reset may be under way as the program starts.
        for (int tries = 0; tries < 200 && !display; ++tries) {
            display = XOpenDisplay(nullptr);
            if (!display) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        ASSERT_NE(display, nullptr) << "no X display";
    }
    void TearDown() override {
        if (display) {
            XCloseDisplay(display);
        }
    }

  private:
    Display* display = nullptr;
};

const auto* const keeper = ::testing::AddGlobalTestEnvironment(new DisplayKeeper);

} // namespace
