// The Windows virtual-key code an X key stands for, so that key events read
// the same on every platform.
#pragma once

#include "window/x11/x11_headers.h"

#include <cstdint>

// 0 for keys without a virtual-key code.
std::uint32_t virtualKeyFromKeysym(KeySym keysym);
