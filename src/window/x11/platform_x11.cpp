// Picks the window binding on Linux: an X11 window id, or null, is the X11
// binding; the address of a HeadlessParent record is the headless window.
#include "window/platform_window.h"

#include "window/headless/headless_parent.h"
#include "window/headless/headless_screen.h"
#include "window/headless/headless_window.h"
#include "window/x11/x11_screen.h"
#include "window/x11/x11_window.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace {

// X11 resource ids use the low 29 bits only.
constexpr std::uintptr_t LargestWindowId = 0x1FFFFFFF;

HeadlessParent* headlessParentIn(void* parentWindow) {
    if (!parentWindow) {
        return nullptr;
    }
    // A window id is no address; read through the kernel, which reports an
    // unreadable address instead of faulting.
    HeadlessParent copy;
    iovec local{&copy, sizeof copy};
    iovec remote{parentWindow, sizeof copy};
    const ssize_t got = process_vm_readv(getpid(), &local, 1, &remote, 1, 0);
    if (got == static_cast<ssize_t>(sizeof copy)) {
        return headlessParentAt(&copy) ? static_cast<HeadlessParent*>(parentWindow) : nullptr;
    }
    if (got >= 0 || errno == EFAULT) {
        return nullptr;
    }
    // The kernel refused the read itself: only a value no window id can take
    // is read as an address.
    return reinterpret_cast<std::uintptr_t>(parentWindow) > LargestWindowId
               ? headlessParentAt(parentWindow)
               : nullptr;
}

} // namespace

Window* createPlatformWindow(void* parentWindow, const char* name, void* userData, int width,
                             int height, WindowEventHandler handler) {
    if (HeadlessParent* headless = headlessParentIn(parentWindow)) {
        return new HeadlessWindow(headless, name, userData, width, height, handler);
    }
    const auto parent = static_cast<XWindow>(reinterpret_cast<std::uintptr_t>(parentWindow));
    return new X11Window(parent, name, userData, width, height, handler);
}

ScreenSurface* createScreenSurface(NativeHandle* native, int width, int height) {
    if (ScreenSurface* headless = createHeadlessSurface(native, width, height)) {
        return headless;
    }
    auto* display = static_cast<Display*>(native->instance);
    const auto window = static_cast<XWindow>(reinterpret_cast<std::uintptr_t>(native->window));
    if (ScreenSurface* screen = X11Screen::create(display, window, width, height)) {
        return screen;
    }
    // No display to show on: keep the pixels in memory.
    return new HeadlessScreen(nullptr, width, height);
}
