// Dequantisation and the floating-point AAN inverse DCT of one block.
#pragma once

#include <cstdint>

// 64 quantiser values in natural order, pre-multiplied by the transform's
// scale factors.
struct QuantTable {
    float q[64] = {};

    // From the 64 bytes of a DQT table, given in zigzag order.
    void build(const std::uint8_t zigzagValues[64]);
};

// Dequantises 64 coefficients in natural order and transforms them into
// 8 rows of 8 samples, four columns or rows at a time on SSE2 vectors.
void idctBlock(const std::int16_t coefficients[64], const QuantTable& q, std::uint8_t out[64]);

// idctBlock of a block whose AC coefficients are all zero: 64 equal samples.
void idctDcBlock(std::int16_t dc, const QuantTable& q, std::uint8_t out[64]);
