// The 15-bit generator behind the gradient dither. The C library's rand()
// differs between targets (31 bits on glibc, 15 on Windows), so the module
// carries its own: the classic linear congruential generator.
#pragma once

#include <cstdint>

class DitherRandom {
  public:
    explicit DitherRandom(std::uint32_t seed) : state(seed) {}
    // 0..32767.
    std::uint32_t next() {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFFu;
    }

  private:
    std::uint32_t state;
};
