// Bilinear gradients in 22-bit fixed point, dithered per pixel.
#include <climits>
#include <cstdint>

#include "draw/dither_random.h"
#include "draw/pixel_runs.h"

namespace {

constexpr int fractionBits = 22;
// Every gradient starts from the same seed, so a drawing gives the same
// pixels whatever was drawn before it and on every target.
constexpr std::uint32_t ditherSeed = 1;
// Pixels are produced in chunks and handed on as source runs.
constexpr int chunkRows = 256;

struct Channels {
    std::int32_t v[4]; // blue, green, red, alpha
};

Channels unpack(Color c) {
    Channels out;
    for (int k = 0; k < 4; ++k) {
        out.v[k] = static_cast<std::int32_t>((c >> (8 * k)) & 0xFFu) << fractionBits;
    }
    return out;
}

Channels stepBetween(const Channels& from, const Channels& to, std::int64_t count) {
    Channels out;
    // Channel values lie in 0 .. 2^30, so their differences fit 32 bits, and
    // a 32-bit division, far cheaper on the 32-bit target, truncates alike.
    if (count <= INT32_MAX) {
        const auto divisor = static_cast<std::int32_t>(count);
        for (int k = 0; k < 4; ++k) {
            out.v[k] = (to.v[k] - from.v[k]) / divisor;
        }
        return out;
    }
    for (int k = 0; k < 4; ++k) {
        out.v[k] =
            static_cast<std::int32_t>((static_cast<std::int64_t>(to.v[k]) - from.v[k]) / count);
    }
    return out;
}

void advance(Channels& c, const Channels& step) {
    for (int k = 0; k < 4; ++k) {
        c.v[k] += step.v[k];
    }
}

} // namespace

void Canvas::gradientRect(int x0, int y0, int x1, int y1, bool withAlpha, Color topLeft,
                          Color topRight, Color bottomLeft, Color bottomRight) {
    const std::int64_t rows = static_cast<std::int64_t>(y1) - y0 + 1;
    const std::int64_t cols = static_cast<std::int64_t>(x1) - x0 + 1;
    if (rows <= 0 || cols <= 0) {
        return;
    }
    Channels left = unpack(topLeft);
    Channels right = unpack(topRight);
    const Channels leftStep = stepBetween(left, unpack(bottomLeft), rows);
    const Channels rightStep = stepBetween(right, unpack(bottomRight), rows);
    DitherRandom random(ditherSeed);
    std::uint32_t chunk[chunkRows];
    for (std::int64_t row = 0; row < rows; ++row) {
        const std::int32_t y = static_cast<std::int32_t>(y0 + row);
        const Channels step = stepBetween(left, right, cols);
        Channels value = left;
        for (std::int64_t done = 0; done < cols;) {
            const int n = cols - done < chunkRows ? static_cast<int>(cols - done) : chunkRows;
            for (int i = 0; i < n; ++i) {
                const std::int32_t noise = static_cast<std::int32_t>(random.next()) * 127;
                const std::uint32_t b =
                    static_cast<std::uint32_t>((value.v[0] + noise) >> fractionBits);
                const std::uint32_t g =
                    static_cast<std::uint32_t>((value.v[1] + noise) >> fractionBits);
                const std::uint32_t r =
                    static_cast<std::uint32_t>((value.v[2] + noise) >> fractionBits);
                const std::uint32_t a =
                    withAlpha ? static_cast<std::uint32_t>(value.v[3] >> fractionBits) : 0;
                chunk[i] = (a << 24) | (r << 16) | (g << 8) | b;
                advance(value, step);
            }
            emitSourceRun(*this, static_cast<std::int32_t>(x0 + done), y, 1, chunk, n);
            done += n;
        }
        advance(left, leftStep);
        advance(right, rightStep);
    }
}
