// The writer and reader over plain memory that bindMemoryAccess installs. The
// run loops address memory directly only while this pair is bound, since only
// then do they know where a pixel lives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "draw/canvas.h"

inline bool insideClip(const PixelSink& sink, std::int32_t x, std::int32_t y) {
    return static_cast<std::uint32_t>(x) < static_cast<std::uint32_t>(sink.clipWidth) &&
           static_cast<std::uint32_t>(y) < static_cast<std::uint32_t>(sink.clipHeight);
}

inline std::uint32_t* pixelAddress(const PixelSink& sink, std::int32_t x, std::int32_t y) {
    return sink.base + static_cast<std::ptrdiff_t>(y) * sink.rowStep + x;
}

void writeMemoryPixel(PixelSink& sink);
std::uint32_t readMemoryPixel(PixelSink& sink);

inline bool memoryBound(const PixelSink& sink) {
    return sink.writer == writeMemoryPixel && sink.reader == readMemoryPixel;
}
