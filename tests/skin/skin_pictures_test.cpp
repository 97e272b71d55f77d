// The embedded artwork keeps the forms the background recipe relies on:
// baseline JFIF textures with 2 x 2 luminance and all-one quantisation
// tables, grey-palette bitmaps, each padded with zeros to its block.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "skin/skin_pictures.h"

namespace {

// Reads the high byte first, as JPEG segments store their numbers.
unsigned be16(const unsigned char* p) {
    return p[0] << 8 | p[1];
}
// The top byte is widened before its shift, because a value of 0x80 or more shifted by 24 would
// not fit a signed int.
std::uint32_t le32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Everything from length up to the end of the block is zero.
bool paddedWithZeros(const unsigned char* block, unsigned length, unsigned blockSize) {
    // A length equal to blockSize leaves nothing to check and counts as padded.
    for (unsigned i = length; i < blockSize; ++i) {
        if (block[i] != 0) {
            return false;
        }
    }
    return true;
}

// The defaults stand for a segment that was not found. quantAllOnes starts true and can only be
// cleared, so it means something only together with quantTables.
struct JpegFacts {
    unsigned length = 0; // up to and including the end-of-image marker
    unsigned width = 0, height = 0;
    unsigned sampling[3] = {};
    int quantTables = 0;
    bool quantAllOnes = true;
};

// Walks the segments up to the scan, then finds the end-of-image marker.
JpegFacts readJpeg(const unsigned char* d, unsigned blockSize) {
    JpegFacts f;
    unsigned p = 2;
    // Starts just after the two-byte start-of-image marker. The bound keeps the marker and its
    // length field inside the block, and 0xDA, the start of the scan, ends the walk.
    while (p + 4 <= blockSize && d[p] == 0xFF && d[p + 1] != 0xDA) {
        const unsigned marker = d[p + 1];
        const unsigned length = be16(d + p + 2);
        const unsigned char* s = d + p + 4;
        // Only the baseline frame header is read, so a progressive file would leave the sizes at
        // 0. After the precision byte come height, width and the component count, then three bytes
        // per component, with the sampling in the middle one: s[7], s[10] and s[13].
        if (marker == 0xC0) {
            f.height = be16(s + 1);
            f.width = be16(s + 3);
            for (int c = 0; c < 3; ++c) {
                f.sampling[c] = s[6 + 3 * c + 1];
            }
        } else if (marker == 0xDB) {
            // A table takes 65 bytes: one for its precision and number, then 64 values. A segment
            // of length 67 therefore holds one table and one of length 132 holds two.
            for (unsigned t = 0; t + 65 <= length - 2; t += 65) {
                ++f.quantTables;
                for (int i = 1; i <= 64; ++i) {
                    f.quantAllOnes &= s[t + i] == 1;
                }
            }
        }
        // The length counts its own two bytes but not the marker's, so a segment of length 16 at 2
        // is followed by one at 20.
        p += 2 + length;
    }
    // Inside the scan data a 0xFF byte is followed by a stuffed zero, so the first FF D9 pair
    // found is the real end marker. If there is none, length stays 0.
    for (unsigned i = p; i + 1 < blockSize; ++i) {
        if (d[i] == 0xFF && d[i + 1] == 0xD9) {
            f.length = i + 2;
            break;
        }
    }
    return f;
}

TEST(SkinPicturesTest, TexturesAreBaselineJfifOfTheirSizes) {
    const struct {
        const char* name;
        const unsigned char* data;
        unsigned block, length, width, height;
    } cases[] = {
        {"wideTexture", wideTexture, wideTextureBlock, 8702, 298, 67},
        {"tallTexture", tallTexture, tallTextureBlock, 1289, 43, 85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned char jfif[] = {0xFF, 0xD8, 0xFF, 0xE0};
        for (int i = 0; i < 4; ++i) {
            // Asserted, since readJpeg skips the first two bytes without looking at them.
            ASSERT_EQ(c.data[i], jfif[i]);
        }
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(c.data) + 6, 4), "JFIF");
        const JpegFacts f = readJpeg(c.data, c.block);
        EXPECT_EQ(f.length, c.length);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        // The high half of the byte is the horizontal factor and the low half the vertical one, so
        // 0x22 is 2 x 2 and 0x11 is 1 x 1.
        EXPECT_EQ(f.sampling[0], 0x22u);
        EXPECT_EQ(f.sampling[1], 0x11u);
        EXPECT_EQ(f.sampling[2], 0x11u);
        EXPECT_EQ(f.quantTables, 2);
        EXPECT_TRUE(f.quantAllOnes);
        EXPECT_TRUE(paddedWithZeros(c.data, f.length, c.block));
    }
}

// The lengths follow from the format: 54 bytes of headers, 1024 of palette, and rows padded to a
// multiple of 4. The left picture has 12 rows of 60 bytes, so 54 + 1024 + 720 = 1798; the right
// one has 13 rows of 48, which makes 1702.
TEST(SkinPicturesTest, PicturesAreGreyBitmapsOfTheirSizes) {
    const struct {
        const char* name;
        const unsigned char* data;
        unsigned block, length;
        int width, height;
    } cases[] = {
        {"leftPicture", leftPicture, leftPictureBlock, 1798, 57, 12},
        {"rightPicture", rightPicture, rightPictureBlock, 1702, 47, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.data[0], 'B');
        EXPECT_EQ(c.data[1], 'M');
        EXPECT_EQ(le32(c.data + 2), c.length);
        EXPECT_EQ(static_cast<int>(le32(c.data + 18)), c.width);
        EXPECT_EQ(static_cast<int>(le32(c.data + 22)), c.height);
        EXPECT_EQ(c.data[28], 8);
        // Palette entry i is the grey i.
        for (unsigned i = 0; i < 256; ++i) {
            // The palette follows the 14-byte and 40-byte headers with four bytes per entry; the
            // fourth is not checked.
            const unsigned char* entry = c.data + 54 + 4 * i;
            ASSERT_TRUE(entry[0] == i && entry[1] == i && entry[2] == i) << i;
        }
        EXPECT_TRUE(paddedWithZeros(c.data, c.length, c.block));
    }
}

} // namespace
