// The colour conversion as plain table look-ups, one pixel at a time: the
// reference the decoder's vector conversion and its computed colour terms
// must match. Test-only, so the module carries neither the code nor the
// 128 KB green table.
#pragma once

#include <cstdint>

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

// For each of the four luminance blocks of an MCU (0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right), the chroma sample of each of its pixels.
struct UpsamplingMaps {
    std::uint8_t map[4][64];

    // For luminance sampled h x v (1 or 2 each).
    void build(int h, int v);
};

// Converts one luminance block with its chroma blocks into 8 rows of 8
// 0x00RRGGBB pixels at dest, rowBytes apart. map gives the chroma sample of
// each pixel; without one, pixel n uses chroma sample n.
void convertBlock(const std::uint8_t y[64], const std::uint8_t cb[64], const std::uint8_t cr[64],
                  const std::uint8_t* map, std::uint32_t* dest, int rowBytes);
