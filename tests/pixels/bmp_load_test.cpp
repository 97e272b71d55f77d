#include "bmp_writer.h"
#include "pixels/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// An indexed picture whose values run through the palette (and one index
// past it where `pastTheEnd` is set), so that every pixel differs from its
// neighbours and a misplaced bit or row shows.
BmpPicture indexedPicture(int bits, int width, int height, bool pastTheEnd = false) {
    BmpPicture picture{width, height, bits, {}, {}};
    const int entries = 1 << bits;
    const int stored = pastTheEnd ? entries - 1 : entries;
    for (int i = 0; i < stored; ++i) {
        picture.palette.push_back(0x01000000u * Color(i) + 0x00102030u * Color(i + 1));
    }
    for (int i = 0; i < width * height; ++i) {
        picture.values.push_back(Color((i * 7 + i / width) % entries));
    }
    return picture;
}

BmpPicture truecolourPicture(int bits, int width, int height) {
    BmpPicture picture{width, height, bits, {}, {}};
    for (int i = 0; i < width * height; ++i) {
        const Color colour = 0x00010203u * Color(i + 1) + 0x00400000u;
        picture.values.push_back(bits == 32 ? colour | Color(i) << 24 : colour);
    }
    return picture;
}

Color expectedPixel(const BmpPicture& picture, int i) {
    if (picture.bits >= 24) {
        return picture.values[i];
    }
    const std::uint32_t index = picture.values[i];
    return index < picture.palette.size() ? picture.palette[index] : 0;
}

void expectPicture(const Image& image, const BmpPicture& picture) {
    ASSERT_EQ(image.width, picture.width);
    ASSERT_EQ(image.height, picture.height);
    for (int i = 0; i < picture.width * picture.height; ++i) {
        ASSERT_EQ(image.pixels[i], expectedPixel(picture, i))
            << "x " << i % picture.width << " y " << i / picture.width;
    }
}

struct DepthCase {
    const char* name;
    BmpPicture picture;
};

// Widths that leave every possible amount of row padding for each depth.
std::vector<DepthCase> depthCases() {
    return {
        {"32 bits", truecolourPicture(32, 3, 3)},
        {"24 bits, 9 bytes a row and 3 skipped", truecolourPicture(24, 3, 3)},
        {"24 bits, 6 bytes and 2 skipped", truecolourPicture(24, 2, 4)},
        {"24 bits, 12 bytes and none skipped", truecolourPicture(24, 4, 2)},
        {"8 bits, 5 bytes and 3 skipped", indexedPicture(8, 5, 3)},
        {"8 bits, 2 bytes and 2 skipped", indexedPicture(8, 2, 2)},
        {"4 bits, 3 bytes (half used) and 1 skipped", indexedPicture(4, 5, 3)},
        {"4 bits, 4 bytes and none skipped", indexedPicture(4, 8, 2)},
        {"1 bit, 2 bytes (partly used) and 2 skipped", indexedPicture(1, 9, 3)},
        {"1 bit, 5 bytes and 3 skipped", indexedPicture(1, 33, 2)},
    };
}

TEST(ImageLoadBmp, ReadsEveryDepthTopRowFirstWithOrWithoutALength) {
    for (const DepthCase& c : depthCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> file = writeBmp(c.picture);
        for (unsigned size : {unsigned(file.size()), 0u}) {
            SCOPED_TRACE(size);
            Image image;
            ASSERT_EQ(image.loadBmp(file.data(), size), 0);
            EXPECT_EQ(image.owned, 1);
            expectPicture(image, c.picture);
        }
    }
}

TEST(ImageLoadBmp, WideOneBitBitmapWithoutALength) {
    // 531 pixels take 67 bytes a row (the last one partly) plus 1 of padding.
    const BmpPicture picture = indexedPicture(1, 531, 10);
    const std::vector<unsigned char> file = writeBmp(picture);
    ASSERT_EQ(file.size(), bmpPixelOffset(picture) + 10 * 68);
    Image image;
    ASSERT_EQ(image.loadBmp(file.data(), 0), 0);
    expectPicture(image, picture);
    // The first image row is the last one stored in the file.
    EXPECT_EQ(image.pixels[0], picture.palette[file[file.size() - 68] >> 7]);
}

TEST(ImageLoadBmp, IndexPastTheStoredPaletteGivesBlack) {
    // The pixel data follows the shortened palette directly, so reading the
    // missing entry would pick up pixel bytes instead.
    for (int bits : {8, 4, 1}) {
        SCOPED_TRACE(bits);
        const BmpPicture picture = indexedPicture(bits, 8, 2, true);
        const std::vector<unsigned char> file = writeBmp(picture);
        Image image;
        ASSERT_EQ(image.loadBmp(file.data(), unsigned(file.size())), 0);
        expectPicture(image, picture);
    }
    BmpPicture noPalette = indexedPicture(1, 4, 1);
    noPalette.palette.clear();
    const std::vector<unsigned char> file = writeBmp(noPalette);
    Image image;
    ASSERT_EQ(image.loadBmp(file.data(), unsigned(file.size())), 0);
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(image.pixels[x], 0u);
    }
}

TEST(ImageLoadBmp, PaletteFourthByteBecomesTheTopByte) {
    BmpPicture picture{1, 1, 8, {0xAB123456}, {0}};
    const std::vector<unsigned char> file = writeBmp(picture);
    Image image;
    ASSERT_EQ(image.loadBmp(file.data(), unsigned(file.size())), 0);
    EXPECT_EQ(image.pixels[0], 0xAB123456u);
}

TEST(ImageLoadBmp, TopDownOrEmptySidesGiveOneRowOrColumn) {
    // Stored as a 1 × 1 picture, then the header claims other sides that all
    // come down to one pixel, which needs no more data than stored.
    const BmpPicture picture = truecolourPicture(24, 1, 1);
    struct Case {
        std::int32_t width, height;
    };
    for (const Case c : {Case{1, -1}, Case{1, 0}, Case{0, 1}, Case{-5, -5}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        std::vector<unsigned char> file = writeBmp(picture);
        put32(file, bmpWidthAt, std::uint32_t(c.width));
        put32(file, bmpHeightAt, std::uint32_t(c.height));
        for (unsigned size : {unsigned(file.size()), 0u}) {
            Image image;
            ASSERT_EQ(image.loadBmp(file.data(), size), 0);
            expectPicture(image, picture);
        }
    }
}

TEST(ImageLoadBmp, UnreadableDepthWithoutALengthGivesABlackPicture) {
    std::vector<unsigned char> file = writeBmp(truecolourPicture(32, 2, 2));
    put16(file, bmpBitsAt, 16);
    Image image;
    ASSERT_EQ(image.loadBmp(file.data(), 0), 0);
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(image.pixels[i], 0u);
    }
}

TEST(ImageLoadBmp, LoadingAgainReplacesThePicture) {
    const std::vector<unsigned char> first = writeBmp(truecolourPicture(24, 5, 5));
    const BmpPicture second = indexedPicture(4, 3, 2);
    const std::vector<unsigned char> secondFile = writeBmp(second);
    Image image;
    ASSERT_EQ(image.loadBmp(first.data(), unsigned(first.size())), 0);
    ASSERT_EQ(image.loadBmp(secondFile.data(), unsigned(secondFile.size())), 0);
    expectPicture(image, second);
}

// Refusals. An image that held a 2 × 2 picture before the call shows whether
// it was left alone (codes 1 to 3) or created anew (code 4).
struct Refusal {
    const char* name;
    std::vector<unsigned char> file;
    unsigned size;
    int code;
};

std::vector<unsigned char> withByte(std::vector<unsigned char> file, std::size_t at, unsigned char value) {
    file[at] = value;
    return file;
}

std::vector<unsigned char> withWord(std::vector<unsigned char> file, std::size_t at, std::uint32_t value) {
    put32(file, at, value);
    return file;
}

std::vector<unsigned char> withBits(std::vector<unsigned char> file, unsigned bits) {
    put16(file, bmpBitsAt, bits);
    return file;
}

unsigned sizeOf(const std::vector<unsigned char>& file) {
    return unsigned(file.size());
}

std::vector<Refusal> refusals() {
    const auto small = writeBmp(truecolourPicture(24, 2, 2));
    const auto palette8 = writeBmp(indexedPicture(8, 3, 2));
    std::vector<Refusal> cases = {
        {"shorter than the file header", small, 10, 1},
        {"13 bytes, magic never looked at", withByte(small, 0, 'X'), 13, 1},
        {"not BM", withByte(small, 1, 'A'), sizeOf(small), 2},
        {"not BM, no length", withByte(small, 0, 'M'), 0, 2},
        {"ends inside the palette", palette8, unsigned(bmpPixelOffset(indexedPicture(8, 3, 2))) - 1, 3},
        {"pixel offset past the end", withWord(small, bmpPixelOffsetAt, sizeOf(small) + 1), sizeOf(small), 3},
        {"ends inside the information header", withWord(small, bmpPixelOffsetAt, 20), 40, 3},
        {"unreadable depth with a length", withBits(small, 16), sizeOf(small), 4},
        {"depth 0 with a length", withBits(small, 0), sizeOf(small), 4},
        {"huge sides in a tiny 32-bit file",
         withWord(withWord(writeBmp(truecolourPicture(32, 1, 1)), bmpWidthAt, 0x7FFFFFFF), bmpHeightAt, 0x7FFFFFFF), 58,
         4},
        {"huge height, one row stored", withWord(small, bmpHeightAt, 0x40000000), sizeOf(small), 4},
    };
    // Each depth one byte short of its last padded row.
    for (const DepthCase& depth : depthCases()) {
        const auto file = writeBmp(depth.picture);
        cases.push_back({depth.name, file, sizeOf(file) - 1, 4});
    }
    // Huge sides in a file of real pixels, for every depth.
    for (int bits : {32, 24, 8, 4, 1}) {
        const auto file = bits >= 24 ? writeBmp(truecolourPicture(bits, 4, 4)) : writeBmp(indexedPicture(bits, 4, 4));
        cases.push_back(
            {"huge sides", withWord(withWord(file, bmpWidthAt, 0x7FFFFFFF), bmpHeightAt, 0x7FFFFFFF), sizeOf(file), 4});
    }
    return cases;
}

TEST(ImageLoadBmp, RefusalsLeaveTheImageAsTheirCodeSays) {
    for (const Refusal& c : refusals()) {
        SCOPED_TRACE(c.name);
        Image image(2, 2);
        for (int i = 0; i < 4; ++i) {
            image.pixels[i] = 0x5A5A5A00u + Color(i);
        }
        const Color* before = image.pixels;
        // The file is copied into a block of exactly `size` bytes, so that a
        // read past the given length is caught by the sanitizer build.
        std::vector<unsigned char> exact(c.file.begin(), c.file.begin() + (c.size ? c.size : c.file.size()));
        ASSERT_EQ(image.loadBmp(exact.data(), c.size), c.code);
        if (c.code < 4) {
            EXPECT_EQ(image.pixels, before);
            ASSERT_EQ(image.width, 2);
            ASSERT_EQ(image.height, 2);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(image.pixels[i], 0x5A5A5A00u + Color(i));
            }
        } else {
            // Created, but never larger than the data could have filled.
            EXPECT_EQ(image.owned, 1);
            ASSERT_NE(image.pixels, nullptr);
            EXPECT_EQ(image.width, 1);
            EXPECT_EQ(image.height, 1);
        }
    }
}

} // namespace
