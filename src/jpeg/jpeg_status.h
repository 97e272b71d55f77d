// What a decode ended with: the picture, or the check that refused the file.
// decodeJpeg tells its callers only whether it decoded; the tests read the
// reason, so that a case aimed at one check cannot pass by failing another.
#pragma once

#include "pixels/image.h"

// Each status with what it means. The list is written here once; the enum
// below and the names the tests print both come from it.
#define VORN_JPEG_STATUSES(X)                                                                      \
    X(JpegOk, "nothing refused: the picture was decoded")                                          \
    X(JpegNoInput, "no data, no output image, or more than 2^31 - 1 bytes")                        \
    X(JpegNotJfif, "does not start with SOI and the JFIF APP0 header")                             \
    X(JpegJfifVersion, "JFIF major version other than 1")                                          \
    X(JpegTruncated, "the data ends inside a header or before the scan header")                    \
    X(JpegPrecision, "frame samples other than 8-bit")                                             \
    X(JpegFrameComponents, "a frame of other than three components")                               \
    X(JpegFrameComponentId, "a frame component identifier other than 1, 2 or 3")                   \
    X(JpegFrameComponentTwice, "a frame names a component twice")                                  \
    X(JpegFrameQuantId, "a frame component names a quantiser table above 3")                       \
    X(JpegHuffmanId, "a Huffman table identifier above 3")                                         \
    X(JpegQuantPrecision, "a quantiser table of 16-bit entries")                                   \
    X(JpegQuantId, "a quantiser table identifier above 3")                                         \
    X(JpegScanComponents, "a scan of other than three components")                                 \
    X(JpegScanComponentId, "a scan component identifier other than 1, 2 or 3")                     \
    X(JpegScanComponentTwice, "a scan names a component twice")                                    \
    X(JpegNoFrame, "no baseline frame header before the scan")                                     \
    X(JpegChromaSampling, "chroma sampled other than 1 x 1")                                       \
    X(JpegLumaSampling, "luminance sampled other than 1 or 2 each way")                            \
    X(JpegUndefinedQuant, "a component's quantiser table is not defined")                          \
    X(JpegUndefinedDc, "a component's DC table is not defined")                                    \
    X(JpegUndefinedAc, "a component's AC table is not defined")                                    \
    X(JpegEmptyFrame, "a frame of width or height 0")                                              \
    X(JpegSideTooLong, "a frame side above jpegMaxSide")                                           \
    X(JpegTooManyPixels, "more pixels, in whole MCUs, than the limit")

#define VORN_JPEG_STATUS_ENUMERATOR(name, meaning) name,
enum JpegStatus { VORN_JPEG_STATUSES(VORN_JPEG_STATUS_ENUMERATOR) };
#undef VORN_JPEG_STATUS_ENUMERATOR

// decodeJpeg with the reason of a refusal: the decoder behind it.
JpegStatus decodeJpegStatus(const unsigned char* data, unsigned size, Image* out,
                            unsigned maxPixels);
