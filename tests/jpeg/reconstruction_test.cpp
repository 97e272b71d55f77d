#include "jpeg/color_convert.h"
#include "jpeg/color_terms.h"
#include "jpeg/idct.h"
#include "jpeg/jpeg_tables.h"

#include "reference_color.h"
#include "reference_idct.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>

namespace {

const double pi = std::acos(-1.0);

QuantTable flatQuant(std::uint8_t value) {
    std::uint8_t bytes[64];
    for (std::uint8_t& b : bytes) {
        b = value;
    }
    QuantTable q;
    q.build(bytes);
    return q;
}

TEST(JpegTables, ClampAndColorTerms) {
    const JpegTables& t = jpegTables();
    struct {
        int index, value;
    } limits[] = {{0, 0},   {255, 0},  {256, 0},  {300, 44},   {511, 255}, {512, 255}, {895, 255},
                  {896, 0}, {1279, 0}, {1280, 0}, {1407, 127}, {384, 128}, {383, 127}};
    for (const auto& c : limits) {
        EXPECT_EQ(t.rangeLimit[c.index], c.value) << c.index;
    }

    EXPECT_EQ(t.crToR[0], -179);
    EXPECT_EQ(t.crToR[127], -1);
    EXPECT_EQ(t.crToR[128], 0);
    EXPECT_EQ(t.crToR[129], 1);
    EXPECT_EQ(t.crToR[255], 178);
    EXPECT_EQ(t.cbToB[0], -226);
    EXPECT_EQ(t.cbToB[255], 225);
    EXPECT_EQ(t.cbCrToG[255 * 256 + 128], -90);
    EXPECT_EQ(t.cbCrToG[128 * 256 + 0], 44);     // trunc(44.04992)
    EXPECT_EQ(t.cbCrToG[0 * 256 + 255], 47);     // trunc(-43.70578 + 91.40992)
    EXPECT_EQ(t.cbCrToG[0 * 256 + 0], 135);      // trunc(135.45984)
    EXPECT_EQ(t.cbCrToG[255 * 256 + 255], -134); // trunc(-134.40756)
    // The tables are the same object on every call.
    EXPECT_EQ(&jpegTables(), &t);
}

TEST(JpegTables, ZigzagOrdersAreInverse) {
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(zigzagIndex[zigzagToNatural[k]], k);
    }
    EXPECT_EQ(zigzagToNatural[2], 8); // the third coded coefficient is row 1, column 0
    EXPECT_EQ(zigzagToNatural[63], 63);
}

TEST(QuantTable, StoresNaturalOrderTimesScaleFactors) {
    std::uint8_t bytes[64];
    for (int k = 0; k < 64; ++k) {
        bytes[k] = static_cast<std::uint8_t>(k + 1);
    }
    QuantTable q;
    q.build(bytes);
    EXPECT_EQ(q.q[0], 1.0f);
    // Natural position 8 (row 1, column 0) is the third coded value.
    EXPECT_EQ(q.q[8], 3.0f * idctScale[0] * idctScale[1]);
    EXPECT_EQ(q.q[1], 2.0f * idctScale[1] * idctScale[0]);
    EXPECT_EQ(q.q[63], 64.0f * idctScale[7] * idctScale[7]);
}

TEST(Idct, DcOnlyBlocksAreFlatWithWrappingDescale) {
    struct {
        int dc, quant, sample;
    } cases[] = {
        {10, 8, 138},                 // 80 descales to 10
        {-128, 8, 0},                 // -1024
        {127, 8, 255},                // 1016
        {64, 8, 192},  {200, 8, 255}, // 1600 clamps
        {1, 1, 128},                  // rounding: (1 + 4) >> 3 is 0
        {4, 1, 129},   {-3, 1, 128},  {-4, 1, 128},
        {-5, 1, 127},  {-12, 1, 127}, {75, 64, 0}, // 4800 descales to 600, which wraps to a negative 10-bit value
    };
    for (const auto& c : cases) {
        std::int16_t coefficients[64] = {static_cast<std::int16_t>(c.dc)};
        std::uint8_t out[64];
        idctBlock(coefficients, flatQuant(static_cast<std::uint8_t>(c.quant)), out);
        for (int n = 0; n < 64; ++n) {
            ASSERT_EQ(out[n], c.sample) << c.dc << " x " << c.quant << " at " << n;
        }
    }
}

// The transform against the textbook inverse DCT in double precision: the
// truncation and float order may move a sample by one, a wrong constant or a
// swapped output far more.
TEST(Idct, MatchesTheTextbookTransform) {
    const QuantTable q = flatQuant(2);
    for (int n = 1; n < 64; n += 3) {
        std::int16_t coefficients[64] = {40};
        coefficients[n] = static_cast<std::int16_t>(n % 2 ? 60 : -45);
        std::uint8_t out[64];
        idctBlock(coefficients, q, out);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                double sum = 0;
                for (int v = 0; v < 8; ++v) {
                    for (int u = 0; u < 8; ++u) {
                        double cu = u ? 1 : std::sqrt(0.5), cv = v ? 1 : std::sqrt(0.5);
                        sum += cu * cv * coefficients[v * 8 + u] * 2 * std::cos((2 * x + 1) * u * pi / 16) *
                               std::cos((2 * y + 1) * v * pi / 16);
                    }
                }
                double expected = std::fmin(255, std::fmax(0, sum / 4 + 128));
                EXPECT_NEAR(out[y * 8 + x], expected, 1.0) << n << " at " << x << "," << y;
            }
        }
    }
}

// The inverse transform step by step as plainly as it can be written: every
// value a float, the column pass with its shortcut for columns without AC
// terms, the range table for the descale.
void plainIdct(const std::int16_t c[64], const QuantTable& q, std::uint8_t out[64]) {
    auto pass = [](const float* in, float* o, int step) {
        const float d0 = in[0], d1 = in[step], d2 = in[2 * step], d3 = in[3 * step];
        const float d4 = in[4 * step], d5 = in[5 * step], d6 = in[6 * step], d7 = in[7 * step];
        const float tmp10 = d0 + d4, tmp11 = d0 - d4, tmp13 = d2 + d6;
        const float tmp12 = (d2 - d6) * 1.414213562f - tmp13;
        const float e0 = tmp10 + tmp13, e3 = tmp10 - tmp13, e1 = tmp11 + tmp12, e2 = tmp11 - tmp12;
        const float z13 = d5 + d3, z10 = d5 - d3, z11 = d1 + d7, z12 = d1 - d7;
        const float o7 = z11 + z13;
        const float z5 = (z10 + z12) * 1.847759065f;
        const float o6 = (z5 - z10 * 2.613125930f) - o7;
        const float o5 = (z11 - z13) * 1.414213562f - o6;
        const float o4 = (z12 * 1.082392200f - z5) + o5;
        const float r[8] = {e0 + o7, e1 + o6, e2 + o5, e3 - o4, e3 + o4, e2 - o5, e1 - o6, e0 - o7};
        for (int i = 0; i < 8; ++i) {
            o[i * step] = r[i];
        }
    };
    float d[64], ws[64], res[64];
    for (int n = 0; n < 64; ++n) {
        d[n] = static_cast<float>(c[n]) * q.q[n];
    }
    for (int col = 0; col < 8; ++col) {
        bool acZero = true;
        for (int row = 1; row < 8; ++row) {
            acZero = acZero && c[row * 8 + col] == 0;
        }
        if (acZero) {
            for (int row = 0; row < 8; ++row) {
                ws[row * 8 + col] = d[col];
            }
        } else {
            pass(d + col, ws + col, 8);
        }
    }
    for (int row = 0; row < 8; ++row) {
        pass(ws + row * 8, res + row * 8, 1);
    }
    for (int n = 0; n < 64; ++n) {
        const std::int64_t v = static_cast<std::int64_t>(res[n]);
        out[n] = jpegTables().rangeLimit[384 + (((v + 4) >> 3) & 1023)];
    }
}

// The decoder's transform takes shortcuts and runs on vectors; on blocks of
// every kind, sparse, dense, and far out of range, it must give the same
// samples as the plain one.
TEST(Idct, SameSamplesAsThePlainTransform) {
    unsigned seed = 11;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    std::uint8_t quantBytes[64];
    for (std::uint8_t& b : quantBytes) {
        b = static_cast<std::uint8_t>(1 + next() % 255);
    }
    const QuantTable q = [&] {
        QuantTable t;
        t.build(quantBytes);
        return t;
    }();
    struct Kind {
        const char* name;
        int keepOneIn; // how sparse
        int range;     // coefficients in -range..range
        int maxRow, maxColumn;
    };
    const Kind kinds[] = {
        {"dense small", 1, 40, 8, 8},       {"sparse", 6, 200, 8, 8},
        {"left half only", 1, 300, 8, 4},   {"top half only", 2, 300, 4, 8},
        {"top-left quarter", 1, 500, 4, 4}, {"first row", 1, 1000, 1, 8},
        {"first column", 1, 1000, 8, 1},    {"full 16-bit range", 3, 32767, 8, 8},
    };
    for (const Kind& kind : kinds) {
        for (int trial = 0; trial < 400; ++trial) {
            std::int16_t c[64] = {};
            for (int row = 0; row < kind.maxRow; ++row) {
                for (int column = 0; column < kind.maxColumn; ++column) {
                    if (next() % kind.keepOneIn == 0) {
                        c[row * 8 + column] =
                            static_cast<std::int16_t>(static_cast<int>(next() % (2 * kind.range + 1)) - kind.range);
                    }
                }
            }
            std::uint8_t fast[64], plain[64];
            idctBlock(c, q, fast);
            plainIdct(c, q, plain);
            for (int n = 0; n < 64; ++n) {
                ASSERT_EQ(fast[n], plain[n]) << kind.name << " trial " << trial << " at " << n;
            }
        }
    }
    // The largest coefficients with the largest quantisers, in sign patterns
    // that add up: the values stay inside the 32-bit truncation.
    const QuantTable coarsest = flatQuant(255);
    for (int pattern = 0; pattern < 6; ++pattern) {
        std::int16_t c[64];
        for (int n = 0; n < 64; ++n) {
            const bool negative = pattern == 1 || (pattern == 2 && n % 2) || (pattern == 3 && (n / 8) % 2) ||
                                  (pattern == 4 && (n % 8 + n / 8) % 2) ||
                                  (pattern == 5 && (n % 8 % 3 == 1 || n / 8 % 3 == 2));
            c[n] = negative ? -32768 : 32767;
        }
        std::uint8_t fast[64], plain[64];
        idctBlock(c, coarsest, fast);
        plainIdct(c, coarsest, plain);
        for (int n = 0; n < 64; ++n) {
            ASSERT_EQ(fast[n], plain[n]) << "pattern " << pattern << " at " << n;
        }
    }
}

// The vector transform against the scalar one it was written from: every
// kind of block, each with its own quantisers, including the extremes of
// both, single coefficients anywhere, and columns that are empty but for
// their DC term next to full ones.
TEST(Idct, VectorTransformMatchesTheScalarOne) {
    unsigned seed = 29;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 8; };
    const std::int16_t extremes[] = {-32768, -32767, -1024, -1, 0, 1, 1023, 32766, 32767};
    struct Kind {
        const char* name;
        std::function<std::int16_t(int row, int column)> coefficient;
    };
    const Kind kinds[] = {
        {"random 16-bit", [&](int, int) { return static_cast<std::int16_t>(next() & 0xFFFF); }},
        {"extreme values", [&](int, int) { return extremes[next() % 9]; }},
        {"one coefficient",
         [&, at = 0](int row, int column) mutable {
             if (row == 0 && column == 0) {
                 at = static_cast<int>(next() % 64);
             }
             return row * 8 + column == at ? extremes[next() % 9] : std::int16_t{0};
         }},
        {"some columns DC only",
         [&](int row, int column) {
             const bool empty = (column * 37 + static_cast<int>(seed >> 29)) % 3 == 0;
             return row != 0 && empty ? std::int16_t{0}
                                      : static_cast<std::int16_t>(static_cast<int>(next() % 801) - 400);
         }},
        {"DC only",
         [&](int row, int column) { return row == 0 && column == 0 ? extremes[next() % 9] : std::int16_t{0}; }},
    };
    for (const Kind& kind : kinds) {
        for (int trial = 0; trial < 2000; ++trial) {
            std::uint8_t quantBytes[64];
            for (std::uint8_t& b : quantBytes) {
                b = trial % 4 == 0 ? 255 : trial % 4 == 1 ? 1 : static_cast<std::uint8_t>(next());
            }
            QuantTable q;
            q.build(quantBytes);
            std::int16_t c[64];
            for (int n = 0; n < 64; ++n) {
                c[n] = kind.coefficient(n / 8, n % 8);
            }
            std::uint8_t vector[64], scalar[64];
            idctBlock(c, q, vector);
            idctBlockScalar(c, q, scalar);
            for (int n = 0; n < 64; ++n) {
                ASSERT_EQ(vector[n], scalar[n]) << kind.name << " trial " << trial << " at " << n;
            }
            // The decoder's path for blocks it knows to have no AC terms.
            bool dcOnly = true;
            for (int n = 1; n < 64; ++n) {
                dcOnly = dcOnly && c[n] == 0;
            }
            if (dcOnly) {
                idctDcBlock(c[0], q, vector);
                for (int n = 0; n < 64; ++n) {
                    ASSERT_EQ(vector[n], scalar[n]) << "DC " << c[0] << " trial " << trial;
                }
            }
        }
    }
}

// The computed colour terms replace the tables during conversion: they must
// be the tables' values for every pair of chroma samples, eight lanes at a
// time, each lane seeing every value.
TEST(ColorTerms, EqualTheTablesForEveryChromaPair) {
    const JpegTables& t = jpegTables();
    for (int cr = 0; cr < 256; ++cr) {
        for (int first = 0; first < 256; first += 8) {
            for (int rotation = 0; rotation < 8; ++rotation) {
                std::uint8_t cbs[8], crs[8];
                for (int lane = 0; lane < 8; ++lane) {
                    cbs[lane] = static_cast<std::uint8_t>(first + (lane + rotation) % 8);
                    crs[lane] = static_cast<std::uint8_t>(cr + lane * 37);
                }
                const ColorTerms terms = colourTerms(cbs, crs);
                alignas(16) std::int16_t blue[8], green[8], red[8];
                _mm_store_si128(reinterpret_cast<__m128i*>(blue), terms.blue);
                _mm_store_si128(reinterpret_cast<__m128i*>(green), terms.green);
                _mm_store_si128(reinterpret_cast<__m128i*>(red), terms.red);
                for (int lane = 0; lane < 8; ++lane) {
                    const int b = cbs[lane], r = crs[lane];
                    ASSERT_EQ(blue[lane], t.cbToB[b]) << b;
                    ASSERT_EQ(green[lane], t.cbCrToG[r * 256 + b]) << b << " " << r;
                    ASSERT_EQ(red[lane], t.crToR[r]) << r;
                }
            }
        }
    }
}

TEST(ConvertBlock, ColourExamples) {
    struct {
        int y, cb, cr;
        std::uint32_t pixel;
    } cases[] = {
        {255, 128, 128, 0x00FFFFFF}, {0, 128, 128, 0x00000000},
        {128, 128, 255, 0x00FF2680}, {128, 255, 128, 0x008055FF}, // blue 128 + 225 clamps, green 128 - 43
        {0, 0, 0, 0x00008700},                                    // red and blue clamp at 0, green 0 + 135
    };
    for (const auto& c : cases) {
        std::uint8_t y[64], cb[64], cr[64];
        for (int n = 0; n < 64; ++n) {
            y[n] = static_cast<std::uint8_t>(c.y);
            cb[n] = static_cast<std::uint8_t>(c.cb);
            cr[n] = static_cast<std::uint8_t>(c.cr);
        }
        std::uint32_t pixels[64];
        convertBlock(y, cb, cr, nullptr, pixels, 32);
        EXPECT_EQ(pixels[0], c.pixel) << c.y << " " << c.cb << " " << c.cr;
        EXPECT_EQ(pixels[63], c.pixel);
    }
}

TEST(ConvertBlock, WritesRowsApartAndTakesChromaThroughTheMap) {
    std::uint8_t y[64], cb[64], cr[64];
    for (int n = 0; n < 64; ++n) {
        y[n] = 128;
        cb[n] = 128;
        cr[n] = static_cast<std::uint8_t>(128 + n); // red tells the chroma sample used
    }
    UpsamplingMaps maps;
    maps.build(2, 2);
    std::uint32_t pixels[16 * 8] = {};
    convertBlock(y, cb, cr, maps.map[3], pixels + 1, 16 * 4);
    const JpegTables& t = jpegTables();
    auto red = [&](int sample) { return static_cast<std::uint32_t>(128 + t.crToR[128 + sample]); };
    // Block 3 of a 2x2 MCU starts at chroma sample 4 + 4 * 8 = 36.
    EXPECT_EQ(pixels[1] >> 16, red(36));
    EXPECT_EQ(pixels[2] >> 16, red(36));
    EXPECT_EQ(pixels[3] >> 16, red(37));
    EXPECT_EQ(pixels[7 * 16 + 8] >> 16, red(63));
    EXPECT_EQ(pixels[0], 0u); // left of the block: untouched
    EXPECT_EQ(pixels[9], 0u); // right of the block: untouched
}

// convertMcu looks the colour terms up once per chroma sample and works on
// vectors; it must give the pixels of convertBlock with the maps, block by
// block, for random samples and for the extremes where the sums clamp.
TEST(ConvertMcu, MatchesBlockConversionThroughTheMaps) {
    unsigned seed = 3;
    auto random = [&seed] { return static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16); };
    auto extreme = [&random] {
        static const std::uint8_t values[] = {0, 1, 2, 127, 128, 129, 253, 254, 255};
        return values[random() % 9];
    };
    const std::function<std::uint8_t()> fillers[] = {random, extreme};
    const int layouts[][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    for (int trial = 0; trial < 40; ++trial) {
        for (const auto& layout : layouts) {
            const std::function<std::uint8_t()>& next = fillers[trial % 2];
            const int h = layout[0], v = layout[1];
            std::uint8_t y[4][64], cb[64], cr[64];
            for (int n = 0; n < 64; ++n) {
                for (auto& block : y) {
                    block[n] = next();
                }
                cb[n] = next();
                cr[n] = next();
            }
            const int stride = 16 + 3; // padding columns must stay untouched
            std::uint32_t fast[stride * 16], reference[stride * 16];
            for (int i = 0; i < stride * 16; ++i) {
                fast[i] = reference[i] = 0xDEADBEEF;
            }
            convertMcu(h, v, y, cb, cr, fast, stride * 4);
            UpsamplingMaps maps;
            maps.build(h, v);
            // Decoding order of the luminance blocks and the map each uses.
            const int mapOf[3][2] = {{0, 0}, {0, 1}, {0, 2}};
            for (int k = 0; k < h * v; ++k) {
                const int map = h * v == 4 ? k : mapOf[h == 2 ? 1 : 2][k];
                std::uint32_t* at = reference + 8 * (map % 2) + 8 * (map / 2) * stride;
                convertBlock(y[k], cb, cr, h * v == 1 ? nullptr : maps.map[map], at, stride * 4);
            }
            for (int i = 0; i < stride * 16; ++i) {
                ASSERT_EQ(fast[i], reference[i]) << h << "x" << v << " trial " << trial << " at " << i;
            }
        }
    }
}

TEST(UpsamplingMaps, EachChromaSampleCoversAnHByVSquare) {
    struct {
        int h, v;
        int block, row, column, sample;
    } cases[] = {
        {2, 2, 0, 0, 0, 0},  {2, 2, 0, 0, 1, 0},  {2, 2, 0, 1, 0, 0},  {2, 2, 0, 1, 1, 0},
        {2, 2, 0, 2, 2, 9},  {2, 2, 1, 0, 0, 4},  {2, 2, 2, 0, 0, 32}, {2, 2, 3, 7, 7, 63},
        {2, 1, 0, 3, 5, 26}, {2, 1, 1, 7, 7, 63}, {1, 2, 0, 5, 3, 19}, {1, 2, 2, 7, 7, 63},
    };
    for (const auto& c : cases) {
        UpsamplingMaps maps;
        maps.build(c.h, c.v);
        EXPECT_EQ(maps.map[c.block][c.row * 8 + c.column], c.sample) << c.h << "x" << c.v << " block " << c.block;
    }
}

} // namespace
