// Constant tables shared by every decode: zigzag order and the inverse DCT's
// scale factors.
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
