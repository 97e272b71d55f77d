// Writes an Image as an 8-bit RGB or RGBA PNG file, top row first.
#pragma once

#include "pixels/image.h"

// Rows are written in the image's own order (row 0 first); withAlpha takes
// the top byte of each pixel as alpha, otherwise it is dropped. Returns false
// when the file cannot be written.
bool writePng(const char* path, const Image& image, bool withAlpha);
