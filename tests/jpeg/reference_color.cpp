/*
 * Fills the colour conversion's tables once and uses them to turn 8 by 8 blocks into packed
 * pixels. convertBlock takes each pixel's chroma sample through the map it is given, or by the
 * pixel's own number, and clamps each sum by a table read. UpsamplingMaps::build must have filled
 * a map before it is passed.
 */
#include "reference_color.h"

namespace {

// The colour terms are truncations of products with constants of five
// decimals; integer arithmetic in units of 1e-5 makes them exact everywhere.
// C++ division truncates toward zero, as the tables require.
std::int16_t scaledTerm(int factor, int value) {
    return static_cast<std::int16_t>(factor * value / 100000);
}

void buildTables(JpegTables& t) {
    // Indices 896 to 1279 stay 0 and the last 128 climb again, for wrapped negatives: 384 + 1023
    // stands for -1 and gives 127.
    for (int i = 0; i < 1408; ++i) {
        int v = 0;
        if (i >= 256 && i < 512) {
            v = i - 256;
        } else if (i >= 512 && i < 896) {
            v = 255;
        } else if (i >= 1280) {
            v = i - 1280;
        }
        t.rangeLimit[i] = static_cast<std::uint8_t>(v);
    }
    for (int i = 0; i < 256; ++i) {
        t.crToR[i] = scaledTerm(140200, i - 128);
        t.cbToB[i] = scaledTerm(177200, i - 128);
    }
    for (int cr = 0; cr < 256; ++cr) {
        for (int cb = 0; cb < 256; ++cb) {
            // Summed before the single truncation: cr = cb = 129 gives -105828 / 100000 = -1,
            // while separate terms would give 0.
            t.cbCrToG[cr * 256 + cb] = static_cast<std::int16_t>((-34414 * (cb - 128) - 71414 * (cr - 128)) / 100000);
        }
    }
}

} // namespace

const JpegTables& jpegTables() {
    static JpegTables tables;
    static const bool built = (buildTables(tables), true);
    (void)built;
    return tables;
}

void UpsamplingMaps::build(int h, int v) {
    for (int k = 0; k < 4; ++k) {
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                // Position within the 2 by 2 group of blocks: with h = v = 2, block 3 starts at 8,
                // 8, chroma sample 4 + 4 * 8 = 36.
                int i = 8 * (k / 2) + row;
                int j = 8 * (k % 2) + column;
                map[k][row * 8 + column] = static_cast<std::uint8_t>(j / h + (i / v) * 8);
            }
        }
    }
}

void convertBlock(const std::uint8_t y[64], const std::uint8_t cb[64], const std::uint8_t cr[64],
                  const std::uint8_t* map, std::uint32_t* dest, int rowBytes) {
    const JpegTables& t = jpegTables();
    // Blue terms go down to -226, so sums can be negative; the offset keeps those reads inside the
    // table.
    const std::uint8_t* clamp = t.rangeLimit + 256;
    for (int row = 0; row < 8; ++row) {
        std::uint32_t* out = reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(dest) + row * rowBytes);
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
