// YCbCr to RGB conversion of reconstructed blocks, with chroma upsampling by
// pixel replication.
#pragma once

#include <cstdint>

// Converts a whole MCU, luminance sampled h x v (1 or 2 each) with its blocks
// in decoding order, into 0x00RRGGBB pixels at dest, rows rowBytes apart:
// each chroma sample covers an h x v square of pixels, and its colour terms
// are computed once.
void convertMcu(int h, int v, const std::uint8_t y[][64], const std::uint8_t cb[64],
                const std::uint8_t cr[64], std::uint32_t* dest, int rowBytes);

// The blue byte convertMcu gives each pixel, copied into all four of its
// bytes: a mask of the picture's blue, which needs no red chroma.
void convertMcuBlueMask(int h, int v, const std::uint8_t y[][64], const std::uint8_t cb[64],
                        std::uint32_t* dest, int rowBytes);
