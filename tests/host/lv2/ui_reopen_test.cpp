// The user interface as a host that can reopen it uses it: instantiated on an
// X11 window of the test's own, shown and idled, cleaned up, and instantiated
// again on a new window in the same process.
#include "ui_library.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Opens the editor twice in one process and compares what it draws, pixel by pixel. The test plays
// the host: it makes an X11 window, hands it to `instantiate` with the callbacks of `HostSide`,
// then calls idle and reads the window back until the expected picture appears. The pictures kept
// from the first opening are what the second has to reproduce. Each round cleans up the editor
// before it destroys the host's window, and the check for leftover windows depends on that order.
constexpr int PanelWidth = 680;
constexpr int PanelHeight = 420;
constexpr std::uint32_t AmpPort = 0;

// Asks `done` at least once and looks at the clock only after a refusal, so a condition that
// already holds returns at once. The steady clock keeps the ten seconds unaffected by changes of
// the system time.
bool waitUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A window of the host's that the module's went away with between two
// requests is a miss to try again.
int ignoreError(Display*, XErrorEvent*) {
    // Xlib's default handler ends the process on a protocol error. With this one the failed call
    // just reports failure, which `children` and `picture` turn into an empty result.
    return 0;
}

// Its address goes to the editor twice, as the controller for `write` and as the handle for
// `resize`, so it has to stay in place until `cleanup`.
struct HostSide {
    std::vector<std::pair<std::uint32_t, float>> written;
    int askedWidth = 0;
    int askedHeight = 0;

    static void write(LV2UI_Controller controller, std::uint32_t port, std::uint32_t size, std::uint32_t format,
                      const void* buffer) {
        float value = 0.0f;
        // Format 0 is LV2's plain float for a control port. Anything else is dropped, and the copy
        // by bytes asks no alignment of `buffer`.
        if (format == 0 && size == sizeof value) {
            std::memcpy(&value, buffer, sizeof value);
            static_cast<HostSide*>(controller)->written.emplace_back(port, value);
        }
    }
    static int resize(LV2UI_Feature_Handle handle, int width, int height) {
        auto* host = static_cast<HostSide*>(handle);
        host->askedWidth = width;
        host->askedHeight = height;
        // Zero tells the editor that the request was granted. The size is only recorded, as the
        // host's window already has the panel's size.
        return 0;
    }
};

struct ReopenedUi : UiLibrary {
    Display* display = nullptr;
    const LV2UI_Idle_Interface* idleInterface = nullptr;
    std::string bundle;

    void SetUp() override {
        UiLibrary::SetUp();
        bundle = std::filesystem::path(VORN_UI_LIBRARY).parent_path().string();
        idleInterface = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
        ASSERT_NE(idleInterface, nullptr);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "no X display";
        XSetErrorHandler(ignoreError);
    }
    void TearDown() override {
        // GoogleTest runs `TearDown` even after a fatal failure in `SetUp`, so the display may
        // never have been opened.
        if (display) {
            XCloseDisplay(display);
        }
    }

    // The host's window: an override-redirect top-level, so that no window
    // manager is needed to show it.
    ::Window hostWindow() {
        XSetWindowAttributes attributes = {};
        attributes.override_redirect = True;
        attributes.background_pixel = 0;
        // The server reads only the attributes named in the mask, here the override-redirect flag
        // and the background.
        const ::Window window =
            XCreateWindow(display, DefaultRootWindow(display), 0, 0, PanelWidth, PanelHeight, 0, CopyFromParent,
                          InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
        XMapRaised(display, window);
        // Xlib buffers requests. Syncing makes the server create and map the window before its id
        // is passed on, as the editor may use a connection of its own, which could otherwise name
        // a window not yet there.
        XSync(display, False);
        return window;
    }

    LV2UI_Handle open(::Window parent, HostSide& host, ::Window& editor) {
        LV2UI_Resize resize = {&host, HostSide::resize};
        // The feature's data is the window id itself cast to a pointer, not the address of one.
        // The widget that comes back is read the same way, so an editor that sets none gives
        // window 0.
        const LV2_Feature parentFeature = {LV2_UI__parent,
                                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(parent))};
        const LV2_Feature resizeFeature = {LV2_UI__resize, &resize};
        const LV2_Feature* features[] = {&parentFeature, &resizeFeature, nullptr};
        LV2UI_Widget widget = nullptr;
        LV2UI_Handle handle = descriptor->instantiate(descriptor, descriptor->URI, bundle.c_str(), HostSide::write,
                                                      &host, &widget, features);
        editor = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(widget));
        return handle;
    }

    // An empty result means no children or a failed query. The list belongs to Xlib and is freed
    // after the copy.
    std::vector<::Window> children(::Window window) {
        ::Window root = 0;
        ::Window up = 0;
        ::Window* list = nullptr;
        unsigned int count = 0;
        std::vector<::Window> out;
        if (XQueryTree(display, window, &root, &up, &list, &count) && list) {
            out.assign(list, list + count);
        }
        if (list) {
            XFree(list);
        }
        return out;
    }

    // What the window shows, or nothing while it is not on view.
    std::vector<std::uint32_t> picture(::Window window) {
        XWindowAttributes attributes;
        // Reading a window that is not viewable is a protocol error, so its state is asked first.
        // It can still vanish before the read, hence the check for a null image.
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) {
            return {};
        }
        XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
        if (!image) {
            return {};
        }
        std::vector<std::uint32_t> pixels;
        for (int y = 0; y < image->height; ++y) {
            for (int x = 0; x < image->width; ++x) {
                // Keeps the 24 colour bits, so that unused high bits cannot make two equal
                // pictures differ.
                pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
            }
        }
        XDestroyImage(image);
        return pixels;
    }

    // Idles the editor, as the host's loop does, until the window shows what
    // `wanted` accepts; gives that picture, or nothing after the deadline.
    std::vector<std::uint32_t> idleUntil(LV2UI_Handle handle, ::Window editor,
                                         const std::function<bool(const std::vector<std::uint32_t>&)>& wanted) {
        std::vector<std::uint32_t> shown;
        waitUntil([&] {
            // Idling comes first, so each picture is taken after the editor had a turn to draw. A
            // non-zero answer means the interface is closed and never counts as a match.
            if (idleInterface->idle(handle) != 0) {
                return false;
            }
            shown = picture(editor);
            return wanted(shown);
        });
        // `wanted` is asked again about the last picture, so it must give the same answer for the
        // same pixels.
        return wanted(shown) ? shown : std::vector<std::uint32_t>{};
    }
};

// The panel drawn: all of it, in more than the few colours of a blank or
// half-drawn window.
bool isPanel(const std::vector<std::uint32_t>& pixels) {
    if (pixels.size() != static_cast<std::size_t>(PanelWidth) * PanelHeight) {
        return false;
    }
    // `std::unique` drops only neighbouring repeats, so a copy is sorted first; 101 different
    // colours are the least that pass.
    std::vector<std::uint32_t> colours(pixels.begin(), pixels.end());
    std::sort(colours.begin(), colours.end());
    return std::unique(colours.begin(), colours.end()) - colours.begin() > 100;
}

TEST_F(ReopenedUi, OpensAgainOnANewWindowAndWorksAsTheFirstTime) {
    std::vector<std::uint32_t> first;
    std::vector<std::uint32_t> firstWithAmp;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        const ::Window parent = hostWindow();
        HostSide host;
        ::Window editor = 0;
        LV2UI_Handle handle = open(parent, host, editor);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(host.askedWidth, PanelWidth);
        EXPECT_EQ(host.askedHeight, PanelHeight);
        ASSERT_EQ(children(parent), std::vector<::Window>{editor}) << "the widget is the editor's window";

        // The first opening takes any drawn panel, the second only the very pixels of the first,
        // so state left over from the first editor shows up as a difference.
        const auto shown = idleUntil(
            handle, editor, [&](const auto& pixels) { return opening == 1 ? isPanel(pixels) : pixels == first; });
        ASSERT_FALSE(shown.empty()) << "the panel did not show";
        // A value from the host moves the amp knob.
        const float amp = 0.25f;
        descriptor->port_event(handle, AmpPort, sizeof amp, 0, &amp);
        // Differing from `shown` proves that the value was drawn and that this is not the earlier
        // picture read again.
        const auto withAmp = idleUntil(handle, editor, [&](const auto& pixels) {
            return isPanel(pixels) && pixels != shown && (opening == 1 || pixels == firstWithAmp);
        });
        ASSERT_FALSE(withAmp.empty()) << "the host's value did not show";
        EXPECT_TRUE(host.written.empty()) << "a value from the host goes back to it";
        if (opening == 1) {
            first = shown;
            firstWithAmp = withAmp;
        }

        descriptor->cleanup(handle);
        // The server may carry out the removal a little after `cleanup` returns, hence the wait.
        // Destroying the parent would take its children along, so the check has to come before
        // that.
        EXPECT_TRUE(waitUntil([&] { return children(parent).empty(); }))
            << "the editor's window outlived its user interface";
        XDestroyWindow(display, parent);
        XSync(display, False);
    }
}

} // namespace
