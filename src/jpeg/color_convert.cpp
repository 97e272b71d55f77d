#include "jpeg/color_convert.h"

#include "jpeg/jpeg_tables.h"

void UpsamplingMaps::build(int h, int v) {
    for (int k = 0; k < 4; ++k)
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 8; ++column) {
                int i = 8 * (k / 2) + row;
                int j = 8 * (k % 2) + column;
                map[k][row * 8 + column] = static_cast<std::uint8_t>(j / h + (i / v) * 8);
            }
}

void convertBlock(const std::uint8_t y[64], const std::uint8_t cb[64], const std::uint8_t cr[64],
                  const std::uint8_t* map, std::uint32_t* dest, int rowBytes) {
    const JpegTables& t = jpegTables();
    const std::uint8_t* clamp = t.rangeLimit + 256;
    for (int row = 0; row < 8; ++row) {
        std::uint32_t* out =
            reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(dest) + row * rowBytes);
        for (int column = 0; column < 8; ++column) {
            int n = row * 8 + column;
            int k = map ? map[n] : n;
            int luma = y[n];
            int b = cb[k];
            int r = cr[k];
            std::uint32_t blue = clamp[luma + t.cbToB[b]];
            std::uint32_t green = clamp[luma + t.cbCrToG[r * 256 + b]];
            std::uint32_t red = clamp[luma + t.crToR[r]];
            out[column] = red << 16 | green << 8 | blue;
        }
    }
}
