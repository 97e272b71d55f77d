// The working context of one decode: headers, tables, the scan's MCU loop.
#pragma once

#include "jpeg/color_convert.h"
#include "jpeg/huffman_table.h"
#include "jpeg/idct.h"
#include "jpeg/jpeg_status.h"
#include "jpeg/jpeg_stream.h"
#include "pixels/image.h"

#include <cstdint>

// Component indices of the frame and of the DC predictors.
enum JpegComponent { CompY = 0, CompCb = 1, CompCr = 2 };

// What the scan writes for each pixel: its colour, 0x00RRGGBB, bottom row
// first; or its blue byte in all four bytes, top row first.
enum class JpegPixels { ColourBottomUp, BlueMaskTopDown };

struct JpegFrame {
    std::uint8_t horizontal[3] = {}; // sampling factors of Y, Cb, Cr
    std::uint8_t vertical[3] = {};
    std::uint8_t quantTable[3] = {};
    std::uint8_t dcTable[3] = {}; // from the scan header
    std::uint8_t acTable[3] = {};
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint16_t mcuWidthFactor = 0; // Y's sampling factors
    std::uint16_t mcuHeightFactor = 0;
    std::uint16_t roundedWidth = 0; // whole MCUs
    std::uint16_t roundedHeight = 0;
    // One row of MCUs, roundedWidth pixels wide, for the MCUs that reach past
    // the picture's edges: their visible part goes to the output as soon as
    // the row is decoded, so the whole picture is never held twice.
    std::uint32_t* pixels = nullptr;
    int rowBytes = 0; // roundedWidth * 4
};

class JpegDecoder {
  public:
    JpegStatus decode(const unsigned char* data, unsigned size, Image* out, unsigned maxPixels,
                      JpegPixels pixels);

    // Decodes one block's coefficients into natural order. False when only
    // the DC coefficient can be non-zero.
    bool decodeBlock(const HuffmanTable& dc, const HuffmanTable& ac, std::int16_t& predictor,
                     std::int16_t coefficients[64]);

    JpegStream stream;
    JpegFrame frame;
    QuantTable quant[4];
    HuffmanTable dcTables[4];
    HuffmanTable acTables[4];
    std::int16_t block[64] = {};

  private:
    JpegStatus readHeaders();
    JpegStatus readFrameHeader();
    JpegStatus readScanHeader();
    JpegStatus readHuffmanTables();
    JpegStatus readQuantTables();
    JpegStatus readRestartInterval();
    JpegStatus checkFrame(unsigned maxPixels);
    void decodeScan(Image& out);
    // Decodes and converts one MCU into dest, its rows rowBytes apart.
    void decodeMcu(std::uint32_t* dest, int rowBytes);
    void decodeComponentBlock(int component, std::uint8_t samples[64]);

    bool readByte(unsigned& value);
    bool readWord(unsigned& value);

    bool quantDefined[4] = {};
    bool dcDefined[4] = {};
    bool acDefined[4] = {};
    JpegPixels pixels = JpegPixels::ColourBottomUp;
};
