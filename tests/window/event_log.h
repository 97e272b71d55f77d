// A window event handler that writes down every event it gets, with its
// payload decoded, and answers double clicks as the test tells it.
#pragma once

#include "window/window.h"

#include <cstdint>
#include <vector>

struct LoggedEvent {
    std::uint32_t code;
    // Point: x, y. Rect: left, top, right, bottom. Size: width, height.
    // Value events: the value in a[0].
    std::int32_t a[4];
    float wheel;

    bool operator==(const LoggedEvent& other) const = default;
};

inline LoggedEvent pointEvent(std::uint32_t code, int x, int y) {
    return {code, {x, y, 0, 0}, 0.0f};
}
inline LoggedEvent valueEvent(std::uint32_t code, int value) {
    return {code, {value, 0, 0, 0}, 0.0f};
}
inline LoggedEvent rectEvent(int left, int top, int right, int bottom) {
    return {EvPaint, {left, top, right, bottom}, 0.0f};
}
inline LoggedEvent wheelEvent(float delta) {
    return {EvWheel, {0, 0, 0, 0}, delta};
}

struct EventLog {
    std::vector<LoggedEvent> events;
    // What the handler returns for double clicks and activation.
    int answer = 0;
    // The window's own state seen from inside EvDestroy.
    bool destroyedWhileIntact = false;

    // userData of the window must point to the log.
    static int handle(Window* window, std::uint32_t code, void* payload) {
        auto* log = static_cast<EventLog*>(window->userData);
        LoggedEvent event = {code, {0, 0, 0, 0}, 0.0f};
        switch (code) {
        case EvPaint: {
            const auto* area = static_cast<const RectPayload*>(payload);
            event.a[0] = area->left;
            event.a[1] = area->top;
            event.a[2] = area->right;
            event.a[3] = area->bottom;
            break;
        }
        case EvResize: {
            const auto* size = static_cast<const SizePayload*>(payload);
            event.a[0] = size->width;
            event.a[1] = size->height;
            break;
        }
        case EvActivate:
        case EvKeyDown:
        case EvKeyUp:
            event.a[0] = static_cast<std::int32_t>(payloadValue(payload));
            break;
        case EvWheel:
            event.wheel = *static_cast<const float*>(payload);
            break;
        case EvDestroy:
            log->destroyedWhileIntact = window->userData == log && payload == nullptr;
            break;
        default: {
            const auto* point = static_cast<const PointPayload*>(payload);
            event.a[0] = point->x;
            event.a[1] = point->y;
            break;
        }
        }
        log->events.push_back(event);
        const bool answers =
            code == EvLeftDouble || code == EvMiddleDouble || code == EvRightDouble || code == EvActivate;
        return answers ? log->answer : 0;
    }

    // The events with the given code.
    std::vector<LoggedEvent> only(std::uint32_t code) const {
        std::vector<LoggedEvent> selected;
        for (const LoggedEvent& event : events) {
            if (event.code == code) {
                selected.push_back(event);
            }
        }
        return selected;
    }
    // The events other than moves, paints and activation, which real
    // platforms add around the input a test causes.
    std::vector<LoggedEvent> input() const {
        std::vector<LoggedEvent> selected;
        for (const LoggedEvent& event : events) {
            if (event.code != EvMouseMove && event.code != EvPaint && event.code != EvActivate &&
                event.code != EvResize) {
                selected.push_back(event);
            }
        }
        return selected;
    }
};
