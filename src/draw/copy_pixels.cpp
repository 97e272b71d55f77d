// Block copies from a row-major source, optionally mirrored; every pixel
// passes through the chain.
#include <algorithm>
#include <cstdint>

#include "draw/pixel_runs.h"

void Canvas::copyPixels(int x0, int y0, int x1, int y1, const std::uint32_t* src, int srcWidth,
                        int srcHeight, int srcX, int srcY) {
    const int dx = srcWidth < 0 ? -1 : 1;
    const int dy = srcHeight < 0 ? -1 : 1;
    const std::int64_t w = srcWidth < 0 ? -static_cast<std::int64_t>(srcWidth) : srcWidth;
    const std::int64_t h = srcHeight < 0 ? -static_cast<std::int64_t>(srcHeight) : srcHeight;
    const std::int64_t rows = static_cast<std::int64_t>(y1) - y0 + 1;
    if (rows <= 0 || w == 0 || h == 0 || src == nullptr) {
        return;
    }
    const std::int64_t span = static_cast<std::int64_t>(x1) - x0 + 1;
    // Source pixels before the start of a row or above the first row do not
    // exist: their destination pixels are left alone, the others keep their
    // places. Past the end of a row or below the last row the copy stops, as
    // it always does.
    const std::int64_t skip = srcX < 0 ? -static_cast<std::int64_t>(srcX) : 0;
    const std::int64_t count = std::min<std::int64_t>(span, w - srcX) - skip;
    // Rows are taken from srcY on while the source has them; rows above the
    // source's first are skipped in place.
    const std::int64_t firstRow = srcY < 0 ? -static_cast<std::int64_t>(srcY) : 0;
    const std::int64_t endRow = std::min<std::int64_t>(rows, h - srcY);
    if (count <= 0 || endRow <= firstRow) {
        return;
    }
    const std::int64_t destX = (dx > 0 ? x0 : x1) + dx * skip;
    const std::int64_t destY = (dy > 0 ? y0 : y1) + dy * firstRow;
    emitSourceRows(*this, static_cast<std::int32_t>(destX), static_cast<std::int32_t>(destY), dx,
                   dy, src + (srcY + firstRow) * w + srcX + skip, w, count, endRow - firstRow);
}
