// The decoder's inverse DCT written one value at a time, as it was before it
// ran on vectors: the reference the vector transform must match sample for
// sample. Test-only, so the module does not carry it.
#pragma once

#include "jpeg/idct.h"

#include <cstdint>

void idctBlockScalar(const std::int16_t coefficients[64], const QuantTable& q, std::uint8_t out[64]);
