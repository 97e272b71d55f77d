// Constant tables shared by every decode: zigzag order, the inverse DCT's
// scale factors, sample clamping and the YCbCr to RGB terms.
#pragma once

#include <cstdint>

// zigzagIndex[n] is the position in the coded (zigzag) sequence of the
// coefficient at natural, row-major position n.
extern const std::uint8_t zigzagIndex[64];
// The inverse: the natural position of the k-th coded coefficient.
extern const std::uint8_t zigzagToNatural[64];

// s[0] = 1, s[k] = sqrt(2) * cos(k * pi / 16): folded into the quantisation
// tables so that the AAN transform needs only five multiplications per pass.
extern const float idctScale[8];

struct JpegTables {
    // Index 256 + v gives v clamped to 0..255 for v in -256..1151; index
    // 384 + m gives the 10-bit wrapped sample m + 128, clamped.
    std::uint8_t rangeLimit[1408];
    std::int16_t crToR[256];
    std::int16_t cbToB[256];
    std::int16_t cbCrToG[65536]; // indexed cr * 256 + cb
};

// Built on first use and shared: the contents never change.
const JpegTables& jpegTables();
