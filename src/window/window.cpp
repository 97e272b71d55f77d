/*
 * Supplies what the bindings share: neutral answers for optional operations and the route by which
 * events reach the handler. sendPointer records or clears the held left press before it calls
 * sendEvent; addHeldPress later merges that record into keys, until letGoOfPress drops it.
 */
#include "window/window.h"

Window::Window(const char* name, void* userData, int width, int height, WindowEventHandler handler)
    : rect{0, 0, width, height}, handler(handler), userData(userData), native(new NativeHandle{}),
      name(name ? name : "window") {}

Window::~Window() {
    delete native;
}

int Window::pumpMessages(int) {
    return 0;
}

void Window::getCursorPos(int[2]) {}

void Window::setCursorPos(const int[2]) {}

void Window::getScreenRect(int[4]) {}

void Window::center() {}

void Window::applyRect() {}

void Window::updateKeyState() {}

NativeHandle* Window::getNativeHandle() {
    return nullptr;
}

void Window::pumpOwnEvents() {}

void Window::noteAccessibleChange(AccessibleChange, std::int32_t) {}

int Window::sendEvent(std::uint32_t code, void* payload) {
    return handler ? handler(this, code, payload) : 0;
}

// By the time a control polls the button after a quick click, the device
// may already say it is up; a press must never be lost that way.
int Window::sendPointer(std::uint32_t code, std::uint32_t x, std::uint32_t y,
                        PointerModifiers withKeys) {
    PointPayload point{static_cast<std::int32_t>(x & 0xFFFF),
                       static_cast<std::int32_t>(y & 0xFFFF)};
    if (code == EvLeftDown || code == EvLeftDouble) {
        // Recorded before the handler runs, because the handler may sample the keys while it
        // handles this very event.
        pressHeld = true;
        pressKeys = withKeys;
    } else if (code != EvMouseMove) {
        letGoOfPress();
    }
    const int result = sendEvent(code, &point);
    const bool isDouble = code == EvLeftDouble || code == EvMiddleDouble || code == EvRightDouble;
    if (isDouble && result == 0) {
        // The press code is two below its double click: EvRightDouble 15 becomes EvRightDown 13.
        // Going through sendEvent leaves the hold set above untouched.
        sendEvent(code - 2, &point);
    }
    return result;
}

void Window::addHeldPress() {
    if (!pressHeld) {
        return;
    }
    keys.leftButton = true;
    // Modifiers are only added: a key that is down now stays down even if the press came without
    // it.
    keys.ctrl = keys.ctrl || pressKeys.ctrl;
    keys.shift = keys.shift || pressKeys.shift;
    keys.alt = keys.alt || pressKeys.alt;
}

void Window::letGoOfPress() {
    pressHeld = false;
}
