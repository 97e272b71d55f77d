// Picks the window binding on Windows: a live HWND, or null, is the Win32
// binding; the address of a HeadlessParent record is the headless window.
#include "window/platform_window.h"

#include "window/headless/headless_parent.h"
#include "window/headless/headless_screen.h"
#include "window/headless/headless_window.h"
#include "window/win32/dib_screen.h"
#include "window/win32/ktwnd_ms32.h"

namespace {

// Whether size bytes at address can be read without a fault; they may span
// more than one region of the address space.
bool readable(const void* address, std::size_t size) {
    constexpr DWORD readableProtection = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                         PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE |
                                         PAGE_EXECUTE_WRITECOPY;
    const char* next = static_cast<const char*>(address);
    const char* end = next + size;
    while (next < end) {
        MEMORY_BASIC_INFORMATION region = {};
        if (!VirtualQuery(next, &region, sizeof region) || region.State != MEM_COMMIT ||
            (region.Protect & (PAGE_GUARD | PAGE_NOACCESS)) ||
            !(region.Protect & readableProtection)) {
            return false;
        }
        next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
    }
    return true;
}

HeadlessParent* headlessParentIn(void* parentWindow) {
    if (!parentWindow || IsWindow(static_cast<HWND>(parentWindow)) ||
        !readable(parentWindow, sizeof(HeadlessParent))) {
        return nullptr;
    }
    return headlessParentAt(parentWindow);
}

// The module's own instance, for a window without a parent.
HINSTANCE moduleInstance() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                           GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&moduleInstance), &module);
    return module;
}

} // namespace

Window* createPlatformWindow(void* parentWindow, const char* name, void* userData, int width,
                             int height, WindowEventHandler handler) {
    if (HeadlessParent* headless = headlessParentIn(parentWindow)) {
        return new HeadlessWindow(headless, name, userData, width, height, handler);
    }
    auto parent = static_cast<HWND>(parentWindow);
    // The window class is registered for the instance that owns the parent.
    auto instance = parent ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE))
                           : moduleInstance();
    return new KTWND::MS32(instance, parent, name, userData, width, height, handler);
}

ScreenSurface* createScreenSurface(NativeHandle* native, int width, int height) {
    if (ScreenSurface* headless = createHeadlessSurface(native, width, height)) {
        return headless;
    }
    return new DibScreen(static_cast<HWND>(native->window), width, height);
}
