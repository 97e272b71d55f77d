// Writes 32-bit pixels (0x..RRGGBB, rows top first, the top byte ignored) as
// an 8-bit RGB PNG file.
#pragma once

#include <cstdint>
#include <string>

bool writePngFile(const std::string& path, const std::uint32_t* pixels, int width, int height,
                  std::string& error);
