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
