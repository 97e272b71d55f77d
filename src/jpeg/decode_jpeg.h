// The module's JPEG decoder: baseline, Huffman-coded, 8-bit YCbCr JFIF files
// with luminance sampled 1x1, 2x1, 1x2 or 2x2 and optional restart intervals.
#pragma once

#include "pixels/image.h"

// Frames larger than this on either side are refused, and so are frames
// whose size rounded up to whole MCUs has more pixels than jpegMaxPixels:
// the module's textures are a few hundred pixels wide, and the limits keep a
// corrupt header from asking a 32-bit host process for gigabytes.
constexpr unsigned jpegMaxSide = 16384;
constexpr unsigned jpegMaxPixels = 1u << 25;

// Decodes the JFIF file of size bytes at data into out as 0x00RRGGBB pixels,
// bottom row first. Returns false, leaving out as it was, for anything it does
// not support; corrupt entropy-coded data still yields a picture.
bool decodeJpeg(const unsigned char* data, unsigned size, Image* out);

// The same with a smaller pixel limit, for callers that cannot afford large
// pictures (the fuzzer).
bool decodeJpeg(const unsigned char* data, unsigned size, Image* out, unsigned maxPixels);

// The same decode as a mask of the picture's blue, rows top first: each
// pixel holds the blue byte decodeJpeg gives it in all four of its bytes.
// The red chroma is read past but never transformed.
bool decodeJpegBlueMask(const unsigned char* data, unsigned size, Image* out,
                        unsigned maxPixels = jpegMaxPixels);
