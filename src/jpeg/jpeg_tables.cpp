/*
 * Holds the coefficient orders and scale factors as constants, and computes the clamping and
 * colour conversion tables at run time. The first call to jpegTables fills them through
 * buildTables; later calls return the same object.
 */
#include "jpeg/jpeg_tables.h"

// Must stay the exact inverse of zigzagToNatural: entry 2 here is 5, and entry 5 there is 2.
const std::uint8_t zigzagIndex[64] = {
    0,  1,  5,  6,  14, 15, 27, 28, 2,  4,  7,  13, 16, 26, 29, 42, 3,  8,  12, 17, 25, 30,
    41, 43, 9,  11, 18, 24, 31, 40, 44, 53, 10, 19, 23, 32, 39, 45, 52, 54, 20, 22, 33, 38,
    46, 51, 55, 60, 21, 34, 37, 47, 50, 56, 59, 61, 35, 36, 48, 49, 57, 58, 62, 63,
};

const std::uint8_t zigzagToNatural[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

const float idctScale[8] = {1.0f, 1.3870399f,  1.306563f,  1.1758755f,
                            1.0f, 0.78569496f, 0.5411961f, 0.27589938f};

namespace {

// The colour terms are truncations of products with constants of five
// decimals; integer arithmetic in units of 1e-5 makes them exact everywhere.
// C++ division truncates toward zero, as the tables require.
std::int16_t scaledTerm(int factor, int value) {
    return static_cast<std::int16_t>(factor * value / 100000);
}

void buildTables(JpegTables& t) {
    // Indices 256 to 511 map to 0 to 255, so a value biased by 256 clamps to 0 just below that
    // range and to 255 just above.
    for (int i = 0; i < 1408; ++i) {
        int v = 0;
        if (i >= 256 && i < 512)
            v = i - 256;
        else if (i >= 512 && i < 896)
            v = 255;
        else if (i >= 1280)
            v = i - 1280;
        t.rangeLimit[i] = static_cast<std::uint8_t>(v);
    }
    for (int i = 0; i < 256; ++i) {
        // For i = 0, -17945600 / 100000 truncates to -179, where flooring would give -180.
        t.crToR[i] = scaledTerm(140200, i - 128);
        t.cbToB[i] = scaledTerm(177200, i - 128);
    }
    // Both chroma terms are summed before the one division: at cb = cr = 129 this gives -1, while
    // truncating each separately would give 0.
    for (int cr = 0; cr < 256; ++cr)
        for (int cb = 0; cb < 256; ++cb)
            t.cbCrToG[cr * 256 + cb] =
                static_cast<std::int16_t>((-34414 * (cb - 128) - 71414 * (cr - 128)) / 100000);
}

} // namespace

const JpegTables& jpegTables() {
    static JpegTables tables;
    // A static's initialiser runs once, even with concurrent first calls, so no caller gets
    // half-filled tables.
    static const bool built = (buildTables(tables), true);
    (void)built;
    return tables;
}
