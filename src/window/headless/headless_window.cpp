/*
 * Stands in for a platform window from memory alone. Events reach the handler at once through
 * inject, or wait in a queue that pumpMessages empties through deliver, which ends in inject too.
 * Cursor and keys are read from one current input state, which sleep replaces with the next
 * timeline entry. The parent record and the screen surface both hold a pointer to the window, and
 * the destructor clears them.
 */
#include "window/headless/headless_window.h"

#include "window/headless/headless_parent.h"
#include "window/headless/headless_screen.h"

#include <algorithm>
#include <cstring>

namespace {

// A range test: it holds only while the pointer codes lie together between these two, since inject
// reads the payload of whatever passes as a PointPayload.
bool isPointerEvent(std::uint32_t code) {
    return code >= EvLeftDown && code <= EvMouseMove;
}

// For these codes post takes a number out of the payload and deliver wraps it up again, so both
// rely on the same list.
bool takesValue(std::uint32_t code) {
    return code == EvActivate || code == EvKeyDown || code == EvKeyUp;
}

// Screen size used to centre a window without a parent.
constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;

} // namespace

HeadlessWindow::HeadlessWindow(HeadlessParent* parent, const char* name, void* userData, int width,
                               int height, WindowEventHandler handler)
    : Window(name, userData, width, height, handler), parent(parent) {
    isChild = parent != nullptr;
    if (parent) {
        parent->window = this;
    }
    created = true;
}

HeadlessWindow::~HeadlessWindow() {
    // The handler hears of the end first, while the screen and the parent record are still linked.
    if (created) {
        sendEvent(EvDestroy, nullptr);
    }
    if (screen) {
        screen->detachWindow();
    }
    // Another window may have published itself in the record since; its entries are then left
    // alone.
    if (parent && parent->window == this) {
        parent->window = nullptr;
        parent->dumpViews = nullptr;
    }
    isOpen = false;
    created = false;
}

void HeadlessWindow::publishViewDump(HeadlessViewDump dump) {
    if (parent && parent->window == this) {
        parent->dumpViews = dump;
    }
}

void HeadlessWindow::noteAccessibleChange(AccessibleChange change, std::int32_t id) {
    notes.push_back({change, id});
}

int HeadlessWindow::pumpMessages(int code) {
    letGoOfPress();
    // Events posted by handlers during the pump join the queue and are
    // delivered in the same pump, as a native queue would.
    for (std::size_t i = 0; i < queue.size();) {
        // As with a native filter, a quit is taken only when everything is.
        const bool selected = code == 0 || (!queue[i].quit && queue[i].code == std::uint32_t(code));
        // The index moves only past events left waiting, because an erase slides the next one into
        // its place. With key, paint, paint queued and EvPaint asked for, both paints are taken at
        // index 1 and the key stays.
        if (!selected) {
            ++i;
            continue;
        }
        // Copied out before the erase, as the handler may post and so move the queue's memory.
        PostedEvent event = queue[i];
        queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
        if (event.quit) {
            isOpen = false;
            return event.values[0];
        }
        deliver(event);
    }
    return 0;
}

void HeadlessWindow::sleep(float) {
    ++steps;
    if (nextStep < timeline.size()) {
        current = timeline[nextStep++];
    }
}

void HeadlessWindow::getCursorPos(int xy[2]) {
    xy[0] = current.cursorX;
    xy[1] = current.cursorY;
}

// Takes window coordinates and stores screen ones: with rect.left at 100, an x of 5 becomes 105.
// The next timeline step replaces it.
void HeadlessWindow::setCursorPos(const int xy[2]) {
    current.cursorX = rect.left + xy[0];
    current.cursorY = rect.top + xy[1];
}

void HeadlessWindow::getScreenRect(int out[4]) {
    out[0] = rect.left;
    out[1] = rect.top;
    out[2] = rect.right;
    out[3] = rect.bottom;
}

void HeadlessWindow::center() {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // Both sides must be positive, or the default screen is used for both: 800 x 0 centres in 1280
    // x 1024. In a parent 800 wide, a window 400 wide gets left 200.
    const bool parentSized = parent && parent->width > 0 && parent->height > 0;
    const int areaWidth = parentSized ? parent->width : ScreenWidth;
    const int areaHeight = parentSized ? parent->height : ScreenHeight;
    rect.left = (areaWidth - width) / 2;
    rect.top = (areaHeight - height) / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

// The rectangle is the window's place already; nothing native to move.
void HeadlessWindow::applyRect() {}

void HeadlessWindow::updateKeyState() {
    // This replaces the whole key state, so addHeldPress has to follow it.
    keys = current.keys;
    addHeldPress();
}

NativeHandle* HeadlessWindow::getNativeHandle() {
    native->instance = nullptr;
    native->window = this;
    native->kind = NativeHeadless;
    return native;
}

int HeadlessWindow::inject(std::uint32_t code, void* payload) {
    if (isPointerEvent(code)) {
        const auto* point = static_cast<const PointPayload*>(payload);
        // The modifiers are those of the input state at delivery, so a posted click gets the keys
        // held when it is pumped.
        const PointerModifiers withKeys = {current.keys.ctrl, current.keys.shift, current.keys.alt};
        return sendPointer(code, static_cast<std::uint32_t>(point->x),
                           static_cast<std::uint32_t>(point->y), withKeys);
    }
    if (code == EvPaint) {
        const auto* area = static_cast<const RectPayload*>(payload);
        if (area->right <= area->left || area->bottom <= area->top) {
            return 0;
        }
    }
    return sendEvent(code, payload);
}

void HeadlessWindow::post(std::uint32_t code, void* payload) {
    // Values start at zero, and a code that matches no branch below is queued without its payload
    // being read.
    PostedEvent event = {code, false, {}, 0.0f};
    if (takesValue(code)) {
        event.values[0] = static_cast<std::int32_t>(payloadValue(payload));
    } else if (code == EvWheel) {
        event.delta = *static_cast<const float*>(payload);
    } else if (code == EvPaint) {
        std::memcpy(event.values, payload, sizeof(RectPayload));
    } else if (code == EvResize) {
        std::memcpy(event.values, payload, sizeof(SizePayload));
    } else if (isPointerEvent(code)) {
        std::memcpy(event.values, payload, sizeof(PointPayload));
    }
    queue.push_back(event);
}

void HeadlessWindow::postQuit(int exitCode) {
    queue.push_back({0, true, {exitCode, 0, 0, 0}, 0.0f});
}

int HeadlessWindow::deliver(PostedEvent& event) {
    if (takesValue(event.code)) {
        return inject(event.code, valuePayload(static_cast<std::uint32_t>(event.values[0])));
    }
    if (event.code == EvWheel) {
        return inject(event.code, &event.delta);
    }
    if (event.code == EvDestroy) {
        return inject(event.code, nullptr);
    }
    // The payload points into the copy held by pumpMessages, so it is good only until the handler
    // returns.
    return inject(event.code, event.values);
}

void HeadlessWindow::setInput(const HeadlessInput& input) {
    current = input;
}

HeadlessInput HeadlessWindow::input() {
    return current;
}

void HeadlessWindow::setTimeline(const HeadlessInput* steps, int count) {
    // A negative count empties the timeline, as 0 does. The parameter hides the member steps,
    // whose count goes on unchanged.
    timeline.assign(steps, steps + std::max(count, 0));
    nextStep = 0;
}

int HeadlessWindow::stepCount() {
    return steps;
}

int HeadlessWindow::presentedCount() {
    return static_cast<int>(presents.size());
}

PresentedRect HeadlessWindow::presented(int index) {
    if (index < 0 || index >= presentedCount()) {
        // With inclusive corners this is an empty rectangle: -1 - 0 + 1 gives a width of 0.
        return {0, 0, -1, -1};
    }
    return presents[static_cast<std::size_t>(index)];
}

void HeadlessWindow::clearPresented() {
    presents.clear();
}

bool HeadlessWindow::readScreen(std::uint32_t* pixels, int width, int height) {
    // The copy below uses the caller's width as the length of a memory row, so the sizes must
    // match exactly.
    if (!screen || screen->width != width || screen->height != height) {
        return false;
    }
    // The buffer is bottom-up: image row y is memory row height - 1 - y.
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels + static_cast<std::size_t>(y) * width,
                    screen->bits + static_cast<std::size_t>(height - 1 - y) * width,
                    static_cast<std::size_t>(width) * sizeof *pixels);
    }
    return true;
}

void HeadlessWindow::attachScreen(HeadlessScreen* newScreen) {
    // One screen is linked at a time; a replaced one forgets the window, so its later presents are
    // not recorded here.
    if (screen && screen != newScreen) {
        screen->detachWindow();
    }
    screen = newScreen;
}

void HeadlessWindow::detachScreen(HeadlessScreen* oldScreen) {
    if (screen == oldScreen) {
        screen = nullptr;
    }
}

void HeadlessWindow::recordPresent(const PresentedRect& area) {
    presents.push_back(area);
}
