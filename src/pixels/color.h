// A packed 0xAARRGGBB pixel: blue in the low byte, then green and red; the top
// byte is alpha or coverage (0 transparent, 255 opaque) and the screen ignores it.
#pragma once

#include <cstdint>

using Color = std::uint32_t;
