/*
 * Wraps a decoder made afresh for each call; both colour overloads end in decodeJpegStatus, the
 * one entry that tells callers why a decode failed.
 */
#include "jpeg/decode_jpeg.h"

#include "jpeg/jpeg_decoder.h"
#include "jpeg/jpeg_status.h"

JpegStatus decodeJpegStatus(const unsigned char* data, unsigned size, Image* out,
                            unsigned maxPixels) {
    JpegDecoder decoder;
    return decoder.decode(data, size, out, maxPixels, JpegPixels::ColourBottomUp);
}

bool decodeJpeg(const unsigned char* data, unsigned size, Image* out, unsigned maxPixels) {
    return decodeJpegStatus(data, size, out, maxPixels) == JpegOk;
}

bool decodeJpeg(const unsigned char* data, unsigned size, Image* out) {
    // The default limit, 1 << 25 or 33,554,432 pixels, comes to 128 MB at four bytes each.
    return decodeJpeg(data, size, out, jpegMaxPixels);
}

bool decodeJpegBlueMask(const unsigned char* data, unsigned size, Image* out, unsigned maxPixels) {
    JpegDecoder decoder;
    return decoder.decode(data, size, out, maxPixels, JpegPixels::BlueMaskTopDown) == JpegOk;
}
