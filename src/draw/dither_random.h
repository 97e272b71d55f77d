// The 15-bit generator behind the gradient dither. The C library's rand()
// differs between targets (31 bits on glibc, 15 on Windows), so the module
// carries its own: the classic linear congruential generator.
#pragma once

#include <cstdint>

class DitherRandom {
  public:
    static constexpr std::uint32_t multiplier = 1103515245u;
    static constexpr std::uint32_t increment = 12345u;

    explicit DitherRandom(std::uint32_t seed) : state(seed) {}
    // 0..32767.
    std::uint32_t next() {
        state = state * multiplier + increment;
        return valueOf(state);
    }

    // What next() returns once it has moved to state s.
    static constexpr std::uint32_t valueOf(std::uint32_t s) { return (s >> 16) & 0x7FFFu; }

    // The state the last next() moved to (the seed before the first), and
    // a jump to one further on, for code that steps several generators at
    // once.
    std::uint32_t current() const { return state; }
    void moveTo(std::uint32_t s) { state = s; }

  private:
    std::uint32_t state;
};

// `steps` calls of next() in one: state * multiplier + increment, modulo 2^32.
struct DitherJump {
    std::uint32_t multiplier;
    std::uint32_t increment;

    static constexpr DitherJump of(int steps) {
        DitherJump j{1u, 0u};
        for (int i = 0; i < steps; ++i) {
            j = {j.multiplier * DitherRandom::multiplier,
                 j.increment * DitherRandom::multiplier + DitherRandom::increment};
        }
        return j;
    }
    constexpr std::uint32_t from(std::uint32_t s) const { return s * multiplier + increment; }
};
