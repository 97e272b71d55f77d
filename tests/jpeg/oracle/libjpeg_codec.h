// libjpeg-turbo's encoder and decoder behind a plain interface, for the
// differential test and the benchmark.
#pragma once

#include <cstdint>
#include <vector>

using JpegBytes = std::vector<unsigned char>;

struct EncodeOptions {
    int width = 0, height = 0;
    int h = 2, v = 2; // luminance sampling
    int quality = 90;
    int restartInterval = 0; // in MCUs
    bool optimizeCoding = false;
    bool progressive = false;
    bool grey = false;
    bool arithmetic = false;
    bool exifFirst = false; // an APP1 segment instead of the JFIF header
    int jfifMajor = 1;
};

// Encodes rows top first of RGB bytes. Returns false if libjpeg refuses.
bool libjpegEncode(const std::vector<unsigned char>& rgb, const EncodeOptions& options, JpegBytes& out);

// Decodes with the float inverse DCT and plain (replicating) upsampling into
// 0x00RRGGBB pixels, top row first. Returns false on an error.
bool libjpegDecode(const unsigned char* data, unsigned size, std::vector<std::uint32_t>& pixels, int& width,
                   int& height);
