// The writer and reader over plain memory that bindMemoryAccess installs. The
// run loops address memory directly only while this pair is bound, since only
// then do they know where a pixel lives.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "draw/canvas.h"

inline bool insideClip(const PixelSink& sink, std::int32_t x, std::int32_t y) {
    return static_cast<std::uint32_t>(x) < static_cast<std::uint32_t>(sink.clipWidth) &&
           static_cast<std::uint32_t>(y) < static_cast<std::uint32_t>(sink.clipHeight);
}

inline std::uint32_t* pixelAddress(const PixelSink& sink, std::int32_t x, std::int32_t y) {
    return sink.base + static_cast<std::ptrdiff_t>(y) * sink.rowStep + x;
}

// Whether [aBegin, aEnd) and [bBegin, bEnd) share memory. std::less orders
// pointers into different blocks too, where < would not be defined.
inline bool memoryMeets(const void* aBegin, const void* aEnd, const void* bBegin,
                        const void* bEnd) {
    return std::less<const void*>()(aBegin, bEnd) && std::less<const void*>()(bBegin, aEnd);
}

// Whether [begin, end) shares memory with the canvas's pixels, its rows
// running down or up. Code that reads such memory while it draws must take
// every pixel in the chain's order.
inline bool meetsCanvas(const PixelSink& sink, const void* begin, const void* end) {
    if (sink.clipWidth <= 0 || sink.clipHeight <= 0) {
        return false;
    }
    const std::uint32_t* first = pixelAddress(sink, 0, 0);
    const std::uint32_t* lastRow = pixelAddress(sink, 0, sink.clipHeight - 1);
    const std::uint32_t* lo = std::min(first, lastRow, std::less<const std::uint32_t*>());
    const std::uint32_t* hi =
        std::max(first, lastRow, std::less<const std::uint32_t*>()) + sink.clipWidth;
    return memoryMeets(lo, hi, begin, end);
}

void writeMemoryPixel(PixelSink& sink);
std::uint32_t readMemoryPixel(PixelSink& sink);

inline bool memoryBound(const PixelSink& sink) {
    return sink.writer == writeMemoryPixel && sink.reader == readMemoryPixel;
}
