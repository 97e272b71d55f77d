#include "reference_idct.h"

namespace {

constexpr float sqrt2 = 1.414213562f;
constexpr float c1847 = 1.847759065f;
constexpr float c1082 = 1.082392200f;
constexpr float c2613 = 2.613125930f;

// One 8-point AAN butterfly from in[0], in[step], ... to out[0], out[step], ...
// Kept free of branches so that the compiler can run several at once.
inline void butterfly(const float* in, float* out, int step) {
    float d0 = in[0], d1 = in[step], d2 = in[2 * step], d3 = in[3 * step];
    float d4 = in[4 * step], d5 = in[5 * step], d6 = in[6 * step], d7 = in[7 * step];

    float tmp10 = d0 + d4;
    float tmp11 = d0 - d4;
    float tmp13 = d2 + d6;
    float tmp12 = (d2 - d6) * sqrt2 - tmp13;
    float e0 = tmp10 + tmp13;
    float e3 = tmp10 - tmp13;
    float e1 = tmp11 + tmp12;
    float e2 = tmp11 - tmp12;

    float z13 = d5 + d3;
    float z10 = d5 - d3;
    float z11 = d1 + d7;
    float z12 = d1 - d7;
    float o7 = z11 + z13;
    float z5 = (z10 + z12) * c1847;
    float o6 = (z5 - z10 * c2613) - o7;
    float o5 = (z11 - z13) * sqrt2 - o6;
    float o4 = (z12 * c1082 - z5) + o5;

    out[0] = e0 + o7;
    out[step] = e1 + o6;
    out[2 * step] = e2 + o5;
    out[3 * step] = e3 - o4;
    out[4 * step] = e3 + o4;
    out[5 * step] = e2 - o5;
    out[6 * step] = e1 - o6;
    out[7 * step] = e0 - o7;
}

// Truncates toward zero, descales by 8 with rounding and wraps to a signed
// 10-bit value, which plus 128 and clamped is the sample: what the range
// table gives for index 384 + (value AND 1023), as plain arithmetic that the
// compiler can run on vectors. Coefficients are 16-bit and quantisers 8-bit,
// so no value reaches 4.7e8 in magnitude: the 32-bit truncation is exact.
inline std::uint8_t descale(float x) {
    const std::int32_t d = (static_cast<std::int32_t>(x) + 4) >> 3;
    const std::int32_t wrapped = static_cast<std::int32_t>(static_cast<std::uint32_t>(d) << 22) >> 22;
    std::int32_t sample = wrapped + 128;
    sample = sample < 0 ? 0 : sample;
    sample = sample > 255 ? 255 : sample;
    return static_cast<std::uint8_t>(sample);
}

} // namespace

void idctBlockScalar(const std::int16_t coefficients[64], const QuantTable& q, std::uint8_t out[64]) {
    // Coefficients 8 to 63 in a loop of their own, which the compiler runs
    // on vectors.
    int ac = 0;
    for (int n = 1; n < 8; ++n) {
        ac |= coefficients[n];
    }
    for (int n = 8; n < 64; ++n) {
        ac |= coefficients[n];
    }
    if (ac == 0) {
        // Both passes carry a lone DC term through unchanged.
        std::uint8_t sample = descale(static_cast<float>(coefficients[0]) * q.q[0]);
        for (int n = 0; n < 64; ++n) {
            out[n] = sample;
        }
        return;
    }

    float dequantised[64];
    for (int n = 0; n < 64; ++n) {
        dequantised[n] = static_cast<float>(coefficients[n]) * q.q[n];
    }
    // A column whose AC terms are zero would come out as its DC term in every
    // row; the butterfly computes exactly that, so no shortcut is needed.
    float columns[64];
    for (int c = 0; c < 8; ++c) {
        butterfly(dequantised + c, columns + c, 8);
    }
    float rows[64];
    for (int r = 0; r < 8; ++r) {
        butterfly(columns + 8 * r, rows + 8 * r, 1);
    }

    for (int n = 0; n < 64; ++n) {
        out[n] = descale(rows[n]);
    }
}
