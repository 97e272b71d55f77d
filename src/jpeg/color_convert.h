// YCbCr to RGB conversion of reconstructed blocks, with chroma upsampling by
// pixel replication.
#pragma once

#include <cstdint>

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

// Converts a whole MCU, luminance sampled h x v (1 or 2 each) with its blocks
// in decoding order: the pixels convertBlock gives with the upsampling maps,
// with the colour terms of each chroma sample looked up once.
void convertMcu(int h, int v, const std::uint8_t y[][64], const std::uint8_t cb[64],
                const std::uint8_t cr[64], std::uint32_t* dest, int rowBytes);
