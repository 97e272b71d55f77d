#include "pixels/image.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <new>
#include <vector>

namespace {

void fill(Image& image, Color first) {
    for (int i = 0; i < image.width * image.height; ++i) {
        image.pixels[i] = first + Color(i);
    }
}

TEST(ImageCreate, SidesOfZeroOrLessBecomeOne) {
    struct Case {
        int width, height, expectWidth, expectHeight;
    };
    const Case cases[] = {{0, 5, 1, 5}, {-3, 0, 1, 1}, {4, -7, 4, 1}, {6, 3, 6, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        Image image(c.width, c.height);
        ASSERT_NE(image.pixels, nullptr);
        EXPECT_EQ(image.width, c.expectWidth);
        EXPECT_EQ(image.height, c.expectHeight);
        EXPECT_EQ(image.owned, 1);
        // Every pixel of the block is writable (checked by the sanitizers).
        fill(image, 0);
    }
}

TEST(ImageCreate, ReplacesAnEarlierBlock) {
    Image image(3, 3);
    Color* returned = image.create(2, 5);
    EXPECT_EQ(returned, image.pixels);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 5);
    fill(image, 0);
}

TEST(ImageCreate, TooManyPixelsFailsTheAllocationInsteadOfWrapping) {
    // Width × height × 4 exceeds every address space; a count that wrapped
    // around would allocate a small block and let the pixels overrun it.
    Image image(2, 2);
    EXPECT_THROW(image.create(INT_MAX, INT_MAX), std::bad_alloc);
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    // Only 2^32 pixels: on a 32-bit target this count alone wraps to zero.
    if (sizeof(std::size_t) == 4) {
        EXPECT_THROW(image.create(65536, 65536), std::bad_alloc);
    }
}

TEST(ImageReset, ReturnsToTheEmptyStateWhateverOwnedSays) {
    Image empty;
    empty.reset();
    EXPECT_EQ(empty.pixels, nullptr);

    Image image(4, 4);
    // The block is freed even when the flag was cleared; a leak here is
    // reported by the sanitizer build.
    image.owned = 0;
    image.reset();
    EXPECT_EQ(image.pixels, nullptr);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.owned, 0);
}

TEST(ImageFlipRows, SwapsRowsAroundTheMiddle) {
    for (int height = 1; height <= 4; ++height) {
        SCOPED_TRACE(height);
        Image image(2, height);
        fill(image, 100);
        image.flipRows();
        for (int y = 0; y < height; ++y) {
            const Color expectRow = 100 + Color(2 * (height - 1 - y));
            EXPECT_EQ(image.pixels[2 * y], expectRow);
            EXPECT_EQ(image.pixels[2 * y + 1], expectRow + 1);
        }
    }
}

TEST(ImageFlipRows, LeavesEmptyAndUnownedImagesAlone) {
    Image empty;
    empty.flipRows();
    EXPECT_EQ(empty.pixels, nullptr);

    Image borrowed(1, 2);
    fill(borrowed, 7);
    borrowed.owned = 0;
    borrowed.flipRows();
    EXPECT_EQ(borrowed.pixels[0], 7u);
    EXPECT_EQ(borrowed.pixels[1], 8u);
    borrowed.owned = 1;
}

TEST(ImageTransforms, AlphaFromBlueClearAlphaAndXor) {
    struct Case {
        Color in, alphaFromBlue, cleared, inverted;
    };
    const Case cases[] = {
        {0x00FFFFFF, 0xFFFFFFFF, 0x00FFFFFF, 0xFF000000},
        {0x00000000, 0x00000000, 0x00000000, 0xFFFFFFFF},
        {0x12345678, 0x78345678, 0x00345678, 0xEDCBA987},
        {0xFF0000FF, 0xFF0000FF, 0x000000FF, 0x00FFFF00},
    };
    // Eleven pixels: two groups of four and three left over, so that both
    // the four-at-a-time loop and the single pixels after it are checked.
    constexpr int count = 11;
    Image fromBlue(count, 1);
    Image cleared(count, 1);
    Image inverted(count, 1);
    for (int i = 0; i < count; ++i) {
        fromBlue.pixels[i] = cleared.pixels[i] = inverted.pixels[i] = cases[i % 4].in;
    }
    fromBlue.alphaFromBlue();
    cleared.clearAlpha();
    inverted.xorPixels(0xFFFFFFFF);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(fromBlue.pixels[i], cases[i % 4].alphaFromBlue) << i;
        EXPECT_EQ(cleared.pixels[i], cases[i % 4].cleared) << i;
        EXPECT_EQ(inverted.pixels[i], cases[i % 4].inverted) << i;
    }
}

TEST(ImageTransforms, ClearAlphaKeepsToTheRowsAndColumnsGiven) {
    // A 9 x 4 image: the rectangle is clipped to it, and an empty one clears
    // nothing.
    const struct {
        int firstRow, lastRow, firstColumn, lastColumn;
    } cases[] = {{0, INT32_MAX, 0, INT32_MAX},
                 {1, 2, 0, INT32_MAX},
                 {0, 3, 2, 6},
                 {-5, 1, -3, 4},
                 {2, 9, 5, 40},
                 {1, 1, 0, 8},
                 {3, 2, 0, 8},
                 {0, 3, 6, 5},
                 {4, 9, 0, 8}};
    for (const auto& c : cases) {
        Image image(9, 4);
        for (int i = 0; i < 36; ++i) {
            image.pixels[i] = 0xFF000000u | Color(i);
        }
        image.clearAlpha(c.firstRow, c.lastRow, c.firstColumn, c.lastColumn);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 9; ++x) {
                const bool inside = y >= c.firstRow && y <= c.lastRow && x >= c.firstColumn && x <= c.lastColumn;
                const Color want = (inside ? 0u : 0xFF000000u) | Color(y * 9 + x);
                EXPECT_EQ(image.pixels[y * 9 + x], want)
                    << "rows " << c.firstRow << ".." << c.lastRow << ", columns " << c.firstColumn << ".."
                    << c.lastColumn << ", pixel " << x << "," << y;
            }
        }
    }
}

TEST(ImageTransforms, DoNothingOnAnEmptyImage) {
    Image empty;
    empty.applyGamma(1.6);
    empty.alphaFromBlue();
    empty.clearAlpha();
    empty.xorPixels(0xFFFFFFFF);
    EXPECT_EQ(empty.pixels, nullptr);
}

// floor(255 × (i / 255)^1.6), worked out to 60 digits rather than with the
// platform's pow, so that both targets are held to the true values.
constexpr std::uint8_t gamma16[256] = {
    0,   0,   0,   0,   0,   0,   0,   0,   1,   1,   1,   1,   1,   2,   2,   2,   3,   3,   3,   4,   4,   4,
    5,   5,   5,   6,   6,   7,   7,   7,   8,   8,   9,   9,   10,  10,  11,  11,  12,  12,  13,  13,  14,  14,
    15,  15,  16,  17,  17,  18,  18,  19,  20,  20,  21,  21,  22,  23,  23,  24,  25,  25,  26,  27,  27,  28,
    29,  30,  30,  31,  32,  32,  33,  34,  35,  35,  36,  37,  38,  39,  39,  40,  41,  42,  43,  43,  44,  45,
    46,  47,  48,  49,  49,  50,  51,  52,  53,  54,  55,  56,  57,  57,  58,  59,  60,  61,  62,  63,  64,  65,
    66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,
    88,  89,  91,  92,  93,  94,  95,  96,  97,  98,  99,  101, 102, 103, 104, 105, 106, 107, 109, 110, 111, 112,
    113, 114, 116, 117, 118, 119, 120, 122, 123, 124, 125, 127, 128, 129, 130, 132, 133, 134, 135, 137, 138, 139,
    140, 142, 143, 144, 146, 147, 148, 149, 151, 152, 153, 155, 156, 157, 159, 160, 161, 163, 164, 166, 167, 168,
    170, 171, 172, 174, 175, 177, 178, 179, 181, 182, 184, 185, 186, 188, 189, 191, 192, 194, 195, 196, 198, 199,
    201, 202, 204, 205, 207, 208, 210, 211, 213, 214, 216, 217, 219, 220, 222, 223, 225, 226, 228, 229, 231, 232,
    234, 236, 237, 239, 240, 242, 243, 245, 247, 248, 250, 251, 253, 255};

TEST(ImageTransforms, GammaMapsEveryByteIncludingTheTop) {
    // Each pixel carries the same level in all four bytes, except one that
    // checks that bytes are mapped independently.
    Image image(257, 1);
    for (int i = 0; i < 256; ++i) {
        image.pixels[i] = Color(i) * 0x01010101u;
    }
    image.pixels[256] = 0xFF00FF80;
    image.applyGamma(1.6);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(image.pixels[i], Color(gamma16[i]) * 0x01010101u) << i;
    }
    EXPECT_EQ(image.pixels[256], 0xFF00FF00u | gamma16[0x80]);
}

TEST(ImageTransforms, GammaMapsRunsOfOneColourLikeSinglePixels) {
    // Runs of every length from 1 to 9, some of them returning to the colour
    // before the last, over widths that leave 0 to 3 pixels after the last
    // group of four; greys with and without their level on top, and colours
    // one byte away from a grey.
    const Color colours[] = {0x00000000, 0x80808080, 0xFF00FF80, 0x01020304,
                             0x00A0A0A0, 0x40A0A0A1, 0x40A1A0A0, 0xA0A0A1A0};
    for (int width : {13, 14, 15, 16, 61}) {
        Image image(width, 3);
        const int count = width * 3;
        std::vector<Color> original;
        for (int run = 1, c = 0; int(original.size()) < count; run = run % 9 + 1, c = (c + 3) % 8) {
            for (int k = 0; k < run && int(original.size()) < count; ++k) {
                original.push_back(colours[c]);
            }
        }
        std::copy(original.begin(), original.end(), image.pixels);
        image.applyGamma(1.6);
        for (int i = 0; i < count; ++i) {
            const Color p = original[i];
            const Color want = Color(gamma16[p & 0xFF]) | Color(gamma16[(p >> 8) & 0xFF]) << 8 |
                               Color(gamma16[(p >> 16) & 0xFF]) << 16 | Color(gamma16[p >> 24]) << 24;
            EXPECT_EQ(image.pixels[i], want) << "width " << width << ", pixel " << i;
        }
    }
}

TEST(ImageTransforms, GammaOfAWholePowerIsWhatThisPlatformsPowGives) {
    for (int n = 1; n <= 8; ++n) {
        Image image(256, 1);
        for (int i = 0; i < 256; ++i) {
            image.pixels[i] = Color(i) * 0x01010101u;
        }
        image.applyGamma(n);
        for (int i = 0; i < 256; ++i) {
            const double v = 255.0 * std::pow(i / 255.0, double(n));
            const Color want = Color(v >= 255.0 ? 255 : std::uint8_t(v)) * 0x01010101u;
            EXPECT_EQ(image.pixels[i], want) << "power " << n << ", level " << i;
        }
    }
}

TEST(ImageTransforms, GammaKeepsBlackAndWhiteOnlyForPowersAboveZero) {
    // Whole groups of four made of 0 and 255 bytes, and one pixel after them.
    const struct {
        double power;
        Color zero; // what a 0 byte becomes in every channel
        Color full; // and a 255 byte
    } cases[] = {{1.6, 0x00000000, 0xFFFFFFFF},
                 {0.2, 0x00000000, 0xFFFFFFFF},
                 {0.0, 0xFFFFFFFF, 0xFFFFFFFF},
                 {-1.0, 0xFFFFFFFF, 0xFFFFFFFF},
                 {std::nan(""), 0x00000000, 0xFFFFFFFF}};
    const Color pattern[9] = {0x00000000, 0xFFFFFFFF, 0xFF000000, 0x00FF00FF, 0xFFFFFFFF,
                              0x0000FF00, 0x00000000, 0xFF00FFFF, 0xFFFFFF00};
    for (const auto& c : cases) {
        Image image(9, 1);
        std::copy(std::begin(pattern), std::end(pattern), image.pixels);
        image.applyGamma(c.power);
        for (int i = 0; i < 9; ++i) {
            const Color want = (pattern[i] & c.full) | (~pattern[i] & c.zero);
            EXPECT_EQ(image.pixels[i], want) << "power " << c.power << ", pixel " << i;
        }
    }
}

TEST(ImageTransforms, GammaBelowZeroStaysInTheByteRange) {
    Image image(2, 1);
    image.pixels[0] = 0x00000000;
    image.pixels[1] = 0x80808080;
    image.applyGamma(-1.0);
    // 0^-1 is infinite and (128/255)^-1 above one: both are held to 255.
    EXPECT_EQ(image.pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(image.pixels[1], 0xFFFFFFFFu);
}

} // namespace
