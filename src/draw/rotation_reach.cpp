#include "draw/rotation_reach.h"

#include <algorithm>
#include <cmath>

#include "pixels/image.h"

namespace rotation {

namespace {

float lowBound(int first) {
    return first >= 2 ? std::nextafter(static_cast<float>(first), 0.0f) : 1.0f;
}

} // namespace

Bounds boundsOf(const Origins& o) {
    return {lowBound(o.x0), static_cast<float>(o.x1 + 1), lowBound(o.y0),
            static_cast<float>(o.y1 + 1)};
}

Reach reachOf(const Mapping& map, const Box& box) {
    Reach r;
    const double rx = std::max(std::abs(static_cast<double>(box.firstM) - map.halfW),
                               std::abs(static_cast<double>(box.endM - 1) - map.halfW));
    const double ry = std::max(std::abs(static_cast<double>(box.firstN) - map.halfH),
                               std::abs(static_cast<double>(box.endN - 1) - map.halfH));
    const double ca = std::abs(static_cast<double>(map.ca));
    const double sa = std::abs(static_cast<double>(map.sa));
    const double sizeX = ca * rx + sa * ry + std::abs(map.cx) + std::abs(map.shiftX);
    const double sizeY = sa * rx + ca * ry + std::abs(map.cy) + std::abs(map.shiftY);
    // Far below the float range, and (NaN failing both) finite.
    r.monotonic = sizeX < 1e30 && sizeY < 1e30;
    // Whole numbers and halves below 2^22 are exact in float, and so are
    // their differences.
    constexpr double exactLimit = 4194304.0;
    r.exactOffsets = r.monotonic && rx < exactLimit && ry < exactLimit &&
                     std::abs(static_cast<double>(map.halfW)) < exactLimit &&
                     std::abs(static_cast<double>(map.halfH)) < exactLimit && sizeX < 1e12 &&
                     sizeY < 1e12;
    // Five roundings of at most 2^-24 of a value no larger than size each,
    // with room to spare.
    r.errorX = (sizeX + 1.0) * 0x1p-20;
    r.errorY = (sizeY + 1.0) * 0x1p-20;
    return r;
}

// Narrows the origins to the blocks the box can reach: along each row and
// column the source coordinates are monotonic, so their extremes over the
// box lie at its corners.
void narrowToReach(const Mapping& map, const Box& box, Origins& o) {
    float minX = INFINITY;
    float maxX = -INFINITY;
    float minY = INFINITY;
    float maxY = -INFINITY;
    for (const std::int64_t m : {box.firstM, box.endM - 1}) {
        for (const std::int64_t n : {box.firstN, box.endN - 1}) {
            const float rx = static_cast<float>(m) - map.halfW;
            const float ry = static_cast<float>(n) - map.halfH;
            const float sx = map.sourceX(rx, map.sa * ry);
            const float sy = map.sourceY(rx, map.ca * ry);
            minX = std::min(minX, sx);
            maxX = std::max(maxX, sx);
            minY = std::min(minY, sy);
            maxY = std::max(maxY, sy);
        }
    }
    // Beyond the interior the bounds already hold; within it truncation is
    // monotonic too.
    const auto clampTo = [](float v, int lo, int hi) {
        return v <= static_cast<float>(lo)
                   ? lo
                   : (v >= static_cast<float>(hi) ? hi : static_cast<int>(v));
    };
    o.x0 = std::max(o.x0, clampTo(minX, o.x0, o.x1));
    o.x1 = std::min(o.x1, clampTo(maxX, o.x0, o.x1));
    o.y0 = std::max(o.y0, clampTo(minY, o.y0, o.y1));
    o.y1 = std::min(o.y1, clampTo(maxY, o.y0, o.y1));
}

// Narrows the origins to the blocks that meet `opaque`, the bounds of the
// pixels with a top byte set; every block it drops has four clear top bytes.
// A kept source holds the bounds of its whole image, which leave a superset
// of the blocks the bounds of the origins' pixels alone would leave.
bool narrowToOpaque(const OpaqueBounds& opaque, Origins& o) {
    if (!opaque.any) {
        return false;
    }
    o.x0 = std::max(o.x0, opaque.x0 - 1);
    o.x1 = std::min(o.x1, opaque.x1);
    o.y0 = std::max(o.y0, opaque.y0 - 1);
    o.y1 = std::min(o.y1, opaque.y1);
    return true;
}

// Under a lone stage that a clear source pixel leaves alone (OpBlendSourceAlpha
// mixes with weight 0 and writes the destination back unchanged), a block
// whose four top bytes are 0 gives exactly such a sample. Narrows the origins to
// the blocks with some top byte set; false when none has one.
bool narrowToOpaqueBlocks(const Image& image, Origins& o) {
    return narrowToOpaque(
        opaqueBoundsOf(image.pixels, image.width, o.x0, o.y0, o.x1 - o.x0 + 2, o.y1 - o.y0 + 2), o);
}

} // namespace rotation
