// A rectangle of the panel in window coordinates. It covers the columns left
// to right - 1 and the rows top to bottom - 1; canvas operations take the
// inclusive corners, so a view draws up to right - 1 and bottom - 1.
#pragma once

#include <cstdint>

struct Rect {
    std::int32_t left;
    std::int32_t top;
    std::int32_t right;
    std::int32_t bottom;
};

inline bool isEmpty(const Rect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// The view tree counts edges as inside: rectangles that only touch meet,
// and a point on the right or bottom edge lies in the rectangle.
inline bool meets(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

inline bool holds(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && inner.right <= outer.right && outer.top <= inner.top &&
           inner.bottom <= outer.bottom && inner.left <= outer.right && outer.left <= inner.right &&
           inner.top <= outer.bottom && outer.top <= inner.bottom;
}

inline bool holdsPoint(const Rect& r, std::int32_t x, std::int32_t y) {
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

// The smallest rectangle holding both.
inline Rect joined(const Rect& a, const Rect& b) {
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
            a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}
