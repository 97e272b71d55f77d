#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "draw/memory_access.h"
#include "draw/pixel_math.h"

namespace {

void writeNothing(PixelSink&) {}

std::uint32_t readNothing(PixelSink&) {
    return 0xDEADBEEFu;
}

// The table of the power 0.5, which every canvas starts with: 255 (i / 255)^0.5
// is the square root of 255 i, whose whole part is the integer square root.
// 255 i is a square only for i = 0 and 255 (255 has no square factor), so
// every other root lies at least 1/511 from a whole number, far beyond the
// error of pow: the table is what setGamma(0.5f) works out, without its 256
// calls of pow.
constexpr std::array<std::uint8_t, 256> squareRootTable = [] {
    std::array<std::uint8_t, 256> table{};
    int root = 0;
    for (int i = 0; i < 256; ++i) {
        while ((root + 1) * (root + 1) <= 255 * i) {
            ++root;
        }
        table[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(root);
    }
    return table;
}();

} // namespace

void writeMemoryPixel(PixelSink& sink) {
    if (insideClip(sink, sink.x, sink.y)) {
        *pixelAddress(sink, sink.x, sink.y) = sink.colour;
    }
}

std::uint32_t readMemoryPixel(PixelSink& sink) {
    if (insideClip(sink, sink.x, sink.y)) {
        return *pixelAddress(sink, sink.x, sink.y);
    }
    return 0xDEADBEEFu;
}

Canvas::Canvas() : sink{} {
    sink.gammaTable = gammaTable;
    std::copy(squareRootTable.begin(), squareRootTable.end(), gammaTable);
    bindPixelAccess(nullptr, nullptr);
}

// The order matters: freeChain keeps its nodes as spares, which freeSpareOps then releases.
Canvas::~Canvas() {
    freeChain();
    freeSpareOps();
}

int Canvas::beginDraw() {
    return 0;
}

void Canvas::endDraw() {}

void Canvas::present(int, int, int, int) {}

void Canvas::fillRect(int x0, int y0, int x1, int y1, Color colour) {
    fillRows(x0, y0, x1, y1, colour);
}

void Canvas::resize(int, int) {}

// With g = 0.5, entry 64 becomes 127, so low coverage is strengthened.
void Canvas::setGamma(float g) {
    for (int i = 255; i >= 0; --i) {
        const double v = std::pow(i / 255.0, static_cast<double>(g)) * 255.0;
        // A negative or NaN power leaves 0..255 (0 to a negative power is
        // infinite); such entries saturate instead of overflowing the byte.
        gammaTable[i] = v >= 255.0 ? 255 : (v > 0.0 ? static_cast<std::uint8_t>(v) : 0);
    }
}

void Canvas::bindPixelAccess(PixelWriter writer, PixelReader reader) {
    freeChain();
    sink.writer = writer != nullptr ? writer : writeNothing;
    sink.reader = reader != nullptr ? reader : readNothing;
    sink.clipWidth = width > 0 ? width : 0;
    sink.clipHeight = height > 0 ? height : 0;
}

void Canvas::bindMemoryAccess(std::uint32_t* topRow, int rowStep) {
    sink.base = topRow;
    sink.rowStep = rowStep;
    sink.stride = rowStep < 0 ? -rowStep : rowStep;
    bindPixelAccess(writeMemoryPixel, readMemoryPixel);
}

void Canvas::putPixel(int x, int y, Color colour) {
    sink.x = x;
    sink.y = y;
    sink.colour = colour;
    passPixelOn(sink);
}

Color Canvas::getPixel(int x, int y) {
    sink.x = x;
    sink.y = y;
    return sink.reader(sink);
}

// Outside the clip a memory reader yields 0xDEADBEEF; the mix is still computed, but the memory
// writer drops it.
void Canvas::blendPixel(int x, int y, Color colour, int coverage) {
    sink.x = x;
    sink.y = y;
    const std::uint32_t dest = sink.reader(sink);
    sink.colour = pixel_math::mix(colour, dest, gammaTable[coverage & 0xFF]);
    passPixelOn(sink);
}
