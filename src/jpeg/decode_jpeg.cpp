#include "jpeg/decode_jpeg.h"

#include "jpeg/jpeg_decoder.h"

bool decodeJpeg(const unsigned char* data, unsigned size, Image* out, unsigned maxPixels) {
    JpegDecoder decoder;
    return decoder.decode(data, size, out, maxPixels);
}

bool decodeJpeg(const unsigned char* data, unsigned size, Image* out) {
    return decodeJpeg(data, size, out, jpegMaxPixels);
}
