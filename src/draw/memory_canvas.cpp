#include <cstdint>
#include <limits>

#include "draw/memory_access.h"

namespace {

// The pixel count of a w x h buffer (0 when either side is not positive), or
// -1 when it does not fit an int32.
std::int64_t pixelCount(int w, int h) {
    if (w <= 0 || h <= 0) {
        return 0;
    }
    const std::int64_t n = static_cast<std::int64_t>(w) * h;
    return n > std::numeric_limits<std::int32_t>::max() ? -1 : n;
}

} // namespace

MemoryCanvas::MemoryCanvas(int width, int height, std::uint32_t* pixels) {
    setBuffer(width, height, pixels);
}

MemoryCanvas::~MemoryCanvas() {
    if (capacity > 0) {
        delete[] pixels;
    }
}

int MemoryCanvas::beginDraw() {
    if (width == 0) {
        return 0;
    }
    bindMemoryAccess(pixels, width);
    return 0;
}

void MemoryCanvas::endDraw() {
    bindPixelAccess(nullptr, nullptr);
}

void MemoryCanvas::setBuffer(int w, int h, std::uint32_t* p) {
    bindPixelAccess(nullptr, nullptr);
    if (capacity > 0) {
        delete[] pixels;
    }
    width = w;
    height = h;
    pixels = p;
    capacity = 0;
    if (p != nullptr) {
        return;
    }
    const std::int64_t n = pixelCount(w, h);
    if (n < 0) {
        // Too large to address: an empty canvas that draws nothing.
        width = 0;
        height = 0;
    } else if (n > 0) {
        capacity = static_cast<std::int32_t>(n);
        pixels = new std::uint32_t[static_cast<std::size_t>(n)];
    }
}

void MemoryCanvas::resize(int w, int h) {
    const std::int64_t n = pixelCount(w, h);
    if (n < 0 || capacity < n) {
        setBuffer(w, h, nullptr);
        return;
    }
    width = w;
    height = h;
    // Still drawing: the memory is reinterpreted with the new width, and the
    // writer must keep to the smaller grid.
    if (memoryBound(sink) && sink.base == pixels) {
        sink.rowStep = w;
        sink.stride = w;
        sink.clipWidth = w > 0 ? w : 0;
        sink.clipHeight = h > 0 ? h : 0;
    }
}
