// Writing texts into the fixed-size buffers the editor hands over.
#pragma once

#include "editor/synth_plugin.h"

#include <algorithm>
#include <cstring>
#include <string>

// Copies as much of `text` as fits a buffer of `size` bytes, always ending it.
inline void copyText(char* out, const std::string& text, std::size_t size = SynthTextSize) {
    if (!out || size == 0) {
        return;
    }
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), length);
    out[length] = '\0';
}
