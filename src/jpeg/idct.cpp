// Quantiser tables in the form the vector transform (idct_sse2.cpp) takes.
#include "jpeg/idct.h"

#include "jpeg/jpeg_tables.h"

void QuantTable::build(const std::uint8_t zigzagValues[64]) {
    for (int n = 0; n < 64; ++n) {
        q[n] =
            static_cast<float>(zigzagValues[zigzagIndex[n]]) * idctScale[n % 8] * idctScale[n / 8];
    }
}
