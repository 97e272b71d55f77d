/*
 * Builds JPEG files in memory and checks what the decoder makes of them, pixel by pixel or status
 * by status. The picture tests give each block DC values computed from its position, encode them,
 * and work out each expected pixel from the same formulas, so a misplaced block shows up. The
 * refusal tests split a valid file into pieces, spoil one and join them again. A refused file must
 * leave the caller's image untouched, while broken entropy data must still give a picture of the
 * declared size.
 */
#include "jpeg/decode_jpeg.h"
#include "jpeg/jpeg_status.h"
#include "skin/skin_pictures.h"

#include "jpeg_builder.h"
#include "noisy_jpeg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <ostream>
#include <set>
#include <string>

// Failures name the status and what it means, from the decoder's own list.
void PrintTo(JpegStatus status, std::ostream* os) {
// The status list applies this macro to each of its name and meaning pairs, so a status added
// there is printed without a change here. The printer stands outside the unnamed namespace because
// GoogleTest finds it by the namespace of its argument type.
#define VORN_JPEG_STATUS_CASE(name, meaning)                                                                           \
    case name:                                                                                                         \
        *os << #name " (" meaning ")";                                                                                 \
        return;
    // Each case returns, so the line after the switch is reached just by a value that is not in
    // the list.
    switch (status) { VORN_JPEG_STATUSES(VORN_JPEG_STATUS_CASE) }
#undef VORN_JPEG_STATUS_CASE
    *os << "status " << static_cast<int>(status);
}

namespace {

using namespace jpegtest;

// The limits come before the cast, so a value outside 0 to 255 saturates and cannot wrap into
// another colour channel.
int clamp255(double v) {
    return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v);
}

// A flat block with DC value d and quantiser 8 has every sample 128 + d; the
// colour follows from the conversion's truncated terms.
Color expectedPixel(int yDc, int cbDc, int crDc) {
    int y = 128 + yDc, cb = cbDc, cr = crDc; // chroma relative to 128
    int red = clamp255(y + std::trunc(1.402 * cr));
    // The two green terms are added first and truncated once. With cb 10 and cr 5 the sum is
    // -3.4414 - 3.5707 = -7.0121, which gives -7; truncating each term alone would give -6.
    int green = clamp255(y + std::trunc(-0.34414 * cb - 0.71414 * cr));
    int blue = clamp255(y + std::trunc(1.772 * cb));
    // Blue sits in the lowest byte and the top byte stays 0; the tests that mask with 0xFF rely on
    // this.
    return static_cast<Color>(red << 16 | green << 8 | blue);
}

// Every Y block gets its own DC value, chroma one per MCU.
int yDcFor(unsigned mcu, unsigned k) {
    // The values run from -120 to 120. Since 241 is prime, two block numbers share a value only if
    // they differ by a multiple of 241, so neighbouring blocks can be told apart.
    return static_cast<int>((mcu * 4 + k) * 37 % 241) - 120;
}
int cbDcFor(unsigned mcu) {
    return static_cast<int>(mcu * 13 % 41) - 20;
}
// Cr runs from -15 to 15 in a cycle of 31 MCUs and Cb from -20 to 20 in a cycle of 41, so a pair
// of chroma values returns only after 31 * 41 = 1271 MCUs.
int crDcFor(unsigned mcu) {
    return static_cast<int>(mcu * 7 % 31) - 15;
}

TestImage distinctBlocks(unsigned width, unsigned height, unsigned h, unsigned v) {
    TestImage image;
    image.width = width;
    image.height = height;
    image.h = h;
    image.v = v;
    // The MCU count depends on the size and sampling set above. Blocks are stored in scan order:
    // all Y blocks of an MCU, then one Cb and one Cr.
    for (unsigned mcu = 0; mcu < image.mcuCount(); ++mcu) {
        for (unsigned k = 0; k < h * v; ++k) {
            image.blocks.push_back({yDcFor(mcu, k), {}});
        }
        image.blocks.push_back({cbDcFor(mcu), {}});
        image.blocks.push_back({crDcFor(mcu), {}});
    }
    return image;
}

// What the picture at (x, y) must be: the block that covers it, found from
// the MCU grid, with its MCU's chroma.
Color expectedAt(const TestImage& image, unsigned x, unsigned y) {
    // The integer divisions must happen before the multiplication. At 298 pixels wide with 2x2
    // sampling there are 19 MCU columns, and pixel (20, 9) gives mcu 0 * 19 + 1 = 1, bx 0, by 1
    // and so k = 2, the lower left Y block of the second MCU.
    unsigned mcu = y / (8 * image.v) * image.mcuColumns() + x / (8 * image.h);
    unsigned bx = x % (8 * image.h) / 8, by = y % (8 * image.v) / 8;
    unsigned k = by * image.h + bx;
    return expectedPixel(yDcFor(mcu, k), cbDcFor(mcu), crDcFor(mcu));
}

bool decode(const Bytes& file, Image& out) {
    return decodeJpeg(file.data(), static_cast<unsigned>(file.size()), &out);
}

// Goes to the entry point that reports why a file was refused; decode above learns just whether it
// was.
JpegStatus decodeStatus(const Bytes& file, Image* out, unsigned maxPixels = jpegMaxPixels) {
    return decodeJpegStatus(file.data(), static_cast<unsigned>(file.size()), out, maxPixels);
}

// The size is asserted first because the pixel index below is computed from the source's size. A
// failed ASSERT leaves this function, not the calling test, and needs the void return type.
void expectPicture(const TestImage& source, const Image& out, const std::string& what) {
    ASSERT_EQ(out.width, static_cast<int>(source.width)) << what;
    ASSERT_EQ(out.height, static_cast<int>(source.height)) << what;
    for (unsigned y = 0; y < source.height; ++y) {
        for (unsigned x = 0; x < source.width; ++x) {
            // Row 0 of the result is the bottom of the picture.
            Color got = out.pixels[(source.height - 1 - y) * source.width + x];
            ASSERT_EQ(got, expectedAt(source, x, y)) << what << " at " << x << "," << y;
        }
    }
}

// A valid file taken apart, so that a case can break one thing in it.
struct Parts {
    Bytes start = jfifStart();
    // Cases address these by position: 0 and 1 are the quantiser tables, 2 the frame header, 3 and
    // 4 the Huffman tables, and the scan header is last.
    std::vector<TestImage::Segment> segments;
    Bytes entropy;

    explicit Parts(const TestImage& image) : segments(image.segments()), entropy(image.entropyData()) {}

    // Gives the first segment with this marker, so of two Huffman or quantiser segments the
    // earlier one. Without a match it returns the first segment of all, so a case must name a
    // marker that is present.
    TestImage::Segment& find(unsigned marker) {
        for (TestImage::Segment& s : segments) {
            if (s.marker == marker) {
                return s;
            }
        }
        return segments.front();
    }
    Bytes file() const {
        Bytes b = start;
        for (const TestImage::Segment& s : segments) {
            addSegment(b, s.marker, s.payload);
        }
        // Entropy data follows the last segment directly, which is why cases that add a segment
        // have to put it before the scan header.
        append(b, entropy);
        return b;
    }
};

TEST(DecodeJpeg, McuLayoutsAndSizesThatAreNotWholeMcus) {
    // At 298 x 67, the 19 x 5 MCUs cover 304 x 80 pixels, so 6 columns and 13 rows are decoded but
    // must not appear in the result.
    struct {
        unsigned h, v, width, height;
    } cases[] = {
        {2, 2, 298, 67}, // 19 x 5 MCUs of 16 x 16
        {2, 2, 43, 85},  // 3 x 6
        {2, 2, 16, 16},  {2, 1, 37, 13}, {2, 1, 1, 1}, {1, 2, 21, 30},
        {1, 2, 8, 17},   {1, 1, 17, 9},  {1, 1, 8, 8}, {1, 1, 1, 200},
    };
    for (const auto& c : cases) {
        TestImage source = distinctBlocks(c.width, c.height, c.h, c.v);
        Image out;
        ASSERT_TRUE(decode(source.file(), out));
        expectPicture(source, out,
                      std::to_string(c.h) + "x" + std::to_string(c.v) + " " + std::to_string(c.width) + "x" +
                          std::to_string(c.height));
    }
}

TEST(DecodeJpeg, RestartIntervalsStartEachIntervalFromPredictorZero) {
    // The picture has 19 * 5 = 95 MCUs. The intervals restart after every MCU, in the middle of a
    // row with a short last interval (4), in equal parts (5), exactly at the end (95) and never
    // (200).
    for (unsigned interval : {1u, 4u, 5u, 95u, 200u}) {
        TestImage source = distinctBlocks(298, 67, 2, 2);
        source.restartInterval = interval;
        Image out;
        ASSERT_TRUE(decode(source.file(), out));
        expectPicture(source, out, "interval " + std::to_string(interval));
    }
    // Coded as if the predictors ran on, the data decodes differently from
    // the second interval on: the decoder did reset them.
    TestImage source = distinctBlocks(298, 67, 2, 2);
    source.restartInterval = 4;
    source.resetAtRestart = false;
    Image out;
    ASSERT_TRUE(decode(source.file(), out));
    // Rows are stored bottom up, so stored row 66 of 67 is the top row of the picture, despite the
    // name.
    const Color* bottomOfTopRow = out.pixels + 66 * 298;
    EXPECT_EQ(bottomOfTopRow[0], expectedAt(source, 0, 0));   // first interval
    // MCUs are 16 pixels wide here, so MCU 4 begins at x = 4 * 16 = 64.
    EXPECT_NE(bottomOfTopRow[64], expectedAt(source, 64, 0)); // MCU 4 starts the second
}

// With one-byte intervals the next marker comes before four bytes of data
// have been read; it must still be found.
TEST(DecodeJpeg, RestartIntervalsShorterThanFourBytes) {
    TestImage base;
    // 64 x 16 gives 8 x 2 MCUs of one 8 x 8 block per component, 16 in all, each followed by its
    // own restart marker.
    base.width = 64;
    base.height = 16;
    base.restartInterval = 1;
    Parts parts(base);
    // DC: '0' is category 0 and '10' category 1; AC: '0' ends the block.
    Bytes& dc = parts.find(0xC4).payload;
    // A table is one identifier byte, sixteen counts of codes by length, then the symbols. Here
    // one code of 1 bit stands for symbol 0 and one of 2 bits for symbol 1.
    dc = {0x00, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    append(dc, {0x10, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00});
    // The AC table now shares the first Huffman segment. The second has to go, because a table
    // that comes later redefines an earlier one.
    parts.segments.erase(parts.segments.begin() + 4);
    // Each MCU is one byte: Y's DC is +1 (10 1 0) or -1 (10 0 0), chroma 0.
    parts.entropy.clear();
    for (int mcu = 0; mcu < 16; ++mcu) {
        // The byte is used to its last bit: four bits for Y, then two for each chroma block
        // (category 0, end of block). 0xA0 is 10 1 0 00 00 and 0x80 is 10 0 0 00 00.
        parts.entropy.push_back(mcu % 3 ? 0xA0 : 0x80);
        parts.entropy.push_back(0xFF);
        // Restart markers count from 0xD0 to 0xD7 and then begin again, so MCU 8 is followed by
        // 0xD0.
        parts.entropy.push_back(static_cast<unsigned char>(0xD0 + mcu % 8));
    }
    Image out;
    ASSERT_TRUE(decode(parts.file(), out));
    for (int mcu = 0; mcu < 16; ++mcu) {
        const int x = mcu % 8 * 8, y = mcu / 8 * 8;
        // With quantiser 8 a DC value of 1 moves each sample by 1, so the greys are 129 (0x81) and
        // 127 (0x7F).
        const Color grey = mcu % 3 ? 0x00818181u : 0x007F7F7Fu;
        // Checks two opposite corners of the block. Picture row y is stored at 15 - y, so the
        // block's last row, y + 7, is at 8 - y.
        EXPECT_EQ(out.pixels[(15 - y) * 64 + x], grey) << mcu;
        EXPECT_EQ(out.pixels[(8 - y) * 64 + x + 7], grey) << mcu;
    }
}

TEST(DecodeJpeg, AcCoefficientsLandInZigzagOrder) {
    // Coefficient 1 in zigzag order varies along a row, coefficient 2 down a column.
    for (int k : {1, 2}) {
        TestImage source;
        // One Y block with a single AC coefficient and two empty chroma blocks make one grey MCU.
        source.blocks = {{0, {{k, 20}}}, {}, {}};
        Image out;
        ASSERT_TRUE(decode(source.file(), out));
        // Stored row 7 is the top of the 8 x 8 picture and row 0 its bottom.
        Color topLeft = out.pixels[7 * 8], topRight = out.pixels[7 * 8 + 7];
        Color bottomLeft = out.pixels[0];
        // A positive first cosine falls from left to right and is constant down each column; for
        // coefficient 2 it is the other way round. A decoder that swapped rows and columns would
        // fail both branches.
        if (k == 1) {
            EXPECT_GT(topLeft & 0xFF, topRight & 0xFF);
            EXPECT_EQ(topLeft, bottomLeft);
        } else {
            EXPECT_GT(topLeft & 0xFF, bottomLeft & 0xFF);
            EXPECT_EQ(topLeft, topRight);
        }
    }
}

TEST(DecodeJpeg, TheModuleTexturesDecode) {
    struct {
        const unsigned char* data;
        unsigned size;
        int width, height;
    } textures[] = {
        {wideTexture, wideTextureBlock, 298, 67},
        {tallTexture, tallTextureBlock, 43, 85},
    };
    for (const auto& t : textures) {
        Image out;
        ASSERT_TRUE(decodeJpeg(t.data, t.size, &out));
        EXPECT_EQ(out.width, t.width);
        EXPECT_EQ(out.height, t.height);
    }
}

// Float arithmetic in a fixed order gives the same pixels on every target:
// this hash is the same on x86-64 Linux and on 32-bit Windows.
TEST(DecodeJpeg, SamePixelsOnEveryTarget) {
    Image out;
    ASSERT_TRUE(decodeJpeg(noisyJpeg, sizeof noisyJpeg, &out));
    ASSERT_EQ(out.width, 24);
    ASSERT_EQ(out.height, 16);
    std::uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < 24 * 16; ++i) {
        // The xor comes before the multiplication, so the order of the pixels counts as well as
        // their values. A change in the decoder's rounding or order of operations that alters even
        // one pixel is meant to show here.
        hash ^= out.pixels[i];
        hash *= 1099511628211ull;
    }
    EXPECT_EQ(hash, 0x38513d8ab53a179bull);
}

// Blocks with AC coefficients as well, so that each pixel's blue differs
// from its neighbours' and both chroma blocks carry data to be read past.
TestImage textured(unsigned width, unsigned height, unsigned h, unsigned v, unsigned seed) {
    TestImage image = distinctBlocks(width, height, h, v);
    unsigned state = seed;
    // A generator of its own keeps the blocks identical on every platform, which the standard
    // library's rand does not promise. It uses the upper bits because the low bits of such a
    // generator repeat after short cycles.
    const auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (TestBlock& block : image.blocks) {
        // Starts between 1 and 4, because index 0 is the DC value, and moves on by 1 to 12.
        // Indexes therefore rise without repeats and stay below 64, as run-length coding needs.
        // Values lie between -30 and 30.
        for (int k = 1 + static_cast<int>(next(4)); k < 64; k += 1 + static_cast<int>(next(12))) {
            block.ac.push_back({k, static_cast<int>(next(61)) - 30});
        }
    }
    return image;
}

TEST(DecodeJpeg, TheBlueMaskHoldsTheColourDecodesBlueTopRowFirst) {
    struct Case {
        std::string name;
        Bytes file;
    };
    std::vector<Case> cases = {
        {"module wide texture", Bytes(wideTexture, wideTexture + wideTextureBlock)},
        {"module tall texture", Bytes(tallTexture, tallTexture + tallTextureBlock)},
        {"noisy", Bytes(noisyJpeg, noisyJpeg + sizeof noisyJpeg)},
    };
    const struct {
        unsigned h, v, width, height, restartInterval;
    } layouts[] = {
        {2, 2, 298, 67, 0}, {2, 2, 43, 85, 5}, {2, 1, 37, 13, 1},
        {1, 2, 21, 30, 0},  {1, 1, 17, 9, 3},  {1, 1, 1, 200, 0},
    };
    for (const auto& l : layouts) {
        // The seed comes from the size, so each layout gets its own texture: 298 x 67 gives 298 *
        // 7 + 67 = 2153.
        TestImage source = textured(l.width, l.height, l.h, l.v, l.width * 7 + l.height);
        source.restartInterval = l.restartInterval;
        cases.push_back({std::to_string(l.h) + "x" + std::to_string(l.v) + " " + std::to_string(l.width) + "x" +
                             std::to_string(l.height) + " interval " + std::to_string(l.restartInterval),
                         source.file()});
    }
    for (const Case& c : cases) {
        Image colour, mask;
        ASSERT_TRUE(decode(c.file, colour)) << c.name;
        ASSERT_TRUE(decodeJpegBlueMask(c.file.data(), static_cast<unsigned>(c.file.size()), &mask)) << c.name;
        ASSERT_EQ(mask.width, colour.width) << c.name;
        ASSERT_EQ(mask.height, colour.height) << c.name;
        int differing = 0;
        std::set<Color> blues;
        for (int y = 0; y < mask.height; ++y) {
            for (int x = 0; x < mask.width; ++x) {
                // The colour picture is stored bottom row first and the mask top row first, so
                // mask row y is compared with colour row height - 1 - y.
                const Color blue = colour.pixels[(colour.height - 1 - y) * colour.width + x] & 0xFFu;
                // Multiplying by 0x01010101 copies the blue byte into all four bytes: 0x7F becomes
                // 0x7F7F7F7F. Mismatches are counted, so a wrong file reports one failure and not
                // one for each pixel.
                differing += mask.pixels[y * mask.width + x] != blue * 0x01010101u;
                blues.insert(blue);
            }
        }
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_GT(blues.size(), 1u) << c.name << ": one blue cannot tell rows apart";
    }
    // A file it refuses leaves the image as it was, as decodeJpeg does.
    Bytes broken(noisyJpeg, noisyJpeg + sizeof noisyJpeg);
    // Byte 11 is the major JFIF version; the refusal test below spoils the same byte.
    broken[11] = 2;
    Image kept(3, 2);
    EXPECT_FALSE(decodeJpegBlueMask(broken.data(), static_cast<unsigned>(broken.size()), &kept));
    EXPECT_EQ(kept.width, 3);
    EXPECT_EQ(kept.height, 2);
}

TEST(DecodeJpeg, ComponentOrderInTheFrameDoesNotMatter) {
    TestImage ordered = distinctBlocks(40, 24, 2, 1);
    TestImage shuffled = ordered;
    // The frame header now lists component 3 first, so the decoder has to match components by
    // identifier. Going by position would use the luminance sampling for the wrong one.
    shuffled.frameOrder = {3, 1, 2};
    Image a, b;
    ASSERT_TRUE(decode(ordered.file(), a));
    ASSERT_TRUE(decode(shuffled.file(), b));
    ASSERT_EQ(a.width, b.width);
    EXPECT_EQ(std::memcmp(a.pixels, b.pixels, 40 * 24 * 4), 0);
}

TEST(DecodeJpeg, RepeatedCallsGiveTheSamePictureAndReplaceTheOldOne) {
    const Bytes file = distinctBlocks(43, 85, 2, 2).file();
    // The second image begins with a 5 x 5 buffer, so the first decode into it replaces a picture
    // of another size and the next one a picture of the same size.
    Image first, second(5, 5);
    ASSERT_TRUE(decode(file, first));
    ASSERT_TRUE(decode(file, second));
    ASSERT_EQ(second.width, 43);
    ASSERT_EQ(second.height, 85);
    EXPECT_EQ(second.owned, 1);
    EXPECT_EQ(std::memcmp(first.pixels, second.pixels, 43 * 85 * 4), 0);
    ASSERT_TRUE(decode(file, second));
    EXPECT_EQ(std::memcmp(first.pixels, second.pixels, 43 * 85 * 4), 0);
}

// Payload offsets: SOF0 precision 0, height 1, width 3, count 5, components
// from 6 (id, sampling, table); SOS count 0, components from 1 (id, tables).
TEST(DecodeJpeg, RefusesWhatItDoesNotSupportAndLeavesTheImageAlone) {
    // Two MCUs and 32 * 16 = 512 pixels; the pixel limits at the end of this test are chosen
    // around that number.
    const TestImage base = distinctBlocks(32, 16, 2, 2);
    struct Case {
        const char* name;
        JpegStatus expected;
        std::function<void(Parts&)> breakIt;
    };
    // Every case spoils one thing and names the exact status, so it also fails if a different
    // check answers first. Sampling bytes hold the horizontal factor in the high half and the
    // vertical in the low half, so 0x31 is 3x1. Table bytes in the scan header hold DC high and AC
    // low, so 0x10 asks for DC table 1 and 0x03 for AC table 3, neither of which the file defines.
    const Case cases[] = {
        {"not SOI", JpegNotJfif, [](Parts& p) { p.start[1] = 0xD9; }},
        {"Exif APP1 first", JpegNotJfif,
         [](Parts& p) {
             // The start holds SOI in bytes 0 and 1, the APP0 marker in 2 and 3, its length in 4
             // and 5, the name from 6 and the version from 11.
             p.start[3] = 0xE1;
             std::memcpy(&p.start[6], "Exif", 4);
         }},
        {"JFIF 2.01", JpegJfifVersion, [](Parts& p) { p.start[11] = 2; }},
        {"progressive", JpegNoFrame, [](Parts& p) { p.find(0xC0).marker = 0xC2; }},
        {"extended sequential", JpegNoFrame, [](Parts& p) { p.find(0xC0).marker = 0xC1; }},
        {"grey-scale", JpegFrameComponents,
         [](Parts& p) {
             // Frame and scan header are both rewritten for one component, so they agree with each
             // other and the component count is the reason for the refusal.
             p.find(0xC0).payload = sof0Payload(32, 16, {{1, 0x22, 0}});
             p.find(0xDA).payload = sosPayload({{1, 0x00}});
         }},
        {"four components", JpegFrameComponents,
         [](Parts& p) {
             p.find(0xC0).payload = sof0Payload(32, 16, {{1, 0x22, 0}, {2, 0x11, 1}, {3, 0x11, 1}, {4, 0x11, 1}});
         }},
        {"12-bit samples", JpegPrecision, [](Parts& p) { p.find(0xC0).payload[0] = 12; }},
        {"component id 4", JpegFrameComponentId, [](Parts& p) { p.find(0xC0).payload[9] = 4; }},
        {"component id 0", JpegFrameComponentId, [](Parts& p) { p.find(0xC0).payload[6] = 0; }},
        {"duplicate component", JpegFrameComponentTwice, [](Parts& p) { p.find(0xC0).payload[12] = 2; }},
        {"quantiser table 4", JpegFrameQuantId, [](Parts& p) { p.find(0xC0).payload[8] = 4; }},
        {"undefined quantiser table", JpegUndefinedQuant, [](Parts& p) { p.find(0xC0).payload[11] = 2; }},
        {"16-bit quantiser", JpegQuantPrecision, [](Parts& p) { p.find(0xDB).payload[0] = 0x10; }},
        {"DQT identifier 5", JpegQuantId, [](Parts& p) { p.find(0xDB).payload[0] = 5; }},
        {"DHT identifier 4", JpegHuffmanId, [](Parts& p) { p.find(0xC4).payload[0] = 0x04; }},
        {"undefined DC table", JpegUndefinedDc, [](Parts& p) { p.find(0xDA).payload[4] = 0x10; }},
        {"undefined AC table", JpegUndefinedAc, [](Parts& p) { p.find(0xDA).payload[2] = 0x03; }},
        {"AC table 5", JpegUndefinedAc, [](Parts& p) { p.find(0xDA).payload[6] = 0x05; }},
        {"scan of one component", JpegScanComponents,
         [](Parts& p) {
             p.find(0xDA).payload = sosPayload({{1, 0}});
         }},
        {"scan component id 7", JpegScanComponentId, [](Parts& p) { p.find(0xDA).payload[3] = 7; }},
        {"scan names a component twice", JpegScanComponentTwice, [](Parts& p) { p.find(0xDA).payload[5] = 1; }},
        {"Y sampled 3x1", JpegLumaSampling, [](Parts& p) { p.find(0xC0).payload[7] = 0x31; }},
        {"Y sampled 4x4", JpegLumaSampling, [](Parts& p) { p.find(0xC0).payload[7] = 0x44; }},
        {"Y sampled 0x1", JpegLumaSampling, [](Parts& p) { p.find(0xC0).payload[7] = 0x01; }},
        {"chroma sampled 2x1", JpegChromaSampling, [](Parts& p) { p.find(0xC0).payload[10] = 0x21; }},
        {"chroma above luminance", JpegChromaSampling,
         [](Parts& p) {
             // Y drops to 1x1, which is allowed, so that a third component sampled 1x2 exceeds it.
             p.find(0xC0).payload[7] = 0x11;
             p.find(0xC0).payload[13] = 0x12;
         }},
        {"zero width", JpegEmptyFrame, [](Parts& p) { p.find(0xC0).payload[3] = p.find(0xC0).payload[4] = 0; }},
        {"zero height", JpegEmptyFrame, [](Parts& p) { p.find(0xC0).payload[1] = p.find(0xC0).payload[2] = 0; }},
        {"wider than 16384", JpegSideTooLong,
         [](Parts& p) {
             // 0x4001 is 16385, one more than the longest side allowed.
             p.find(0xC0).payload[3] = 0x40;
             p.find(0xC0).payload[4] = 0x01;
         }},
        {"16384 x 16384 pixels", JpegTooManyPixels,
         [](Parts& p) {
             // Both sides become 0x4000 = 16384, which the side check lets through, so the product
             // of 268435456 pixels is what has to be refused.
             Bytes& sof = p.find(0xC0).payload;
             sof[1] = sof[3] = 0x40;
             sof[2] = sof[4] = 0x00;
         }},
        {"no frame before the scan", JpegNoFrame, [](Parts& p) { p.segments.erase(p.segments.begin() + 2); }},
        {"ends before the scan header", JpegTruncated,
         [](Parts& p) {
             p.segments.pop_back();
             p.entropy.clear();
         }},
        {"ends inside a table", JpegTruncated,
         [](Parts& p) {
             // Keeps the quantiser tables, the frame header and ten bytes of the first Huffman
             // table: its identifier and nine of the sixteen counts.
             p.segments.resize(4);
             p.segments[3].payload.resize(10);
             p.entropy.clear();
         }},
    };
    std::set<JpegStatus> seen;
    for (const Case& c : cases) {
        Parts parts(base);
        c.breakIt(parts);
        const Bytes file = parts.file();
        Image out(3, 2);
        // Pointer, size and contents are all compared afterwards, so a refused decode may neither
        // replace the buffer nor write into it. Both entry points run on the same image before the
        // checks.
        Color* pixels = out.pixels;
        for (int i = 0; i < 6; ++i) {
            pixels[i] = 0x11223344u + i;
        }
        EXPECT_EQ(decodeStatus(file, &out), c.expected) << c.name;
        EXPECT_FALSE(decode(file, out)) << c.name;
        seen.insert(c.expected);
        // An ASSERT, because the loop below reads through the saved pointer, which may no longer
        // be valid if the buffer was replaced.
        ASSERT_EQ(out.pixels, pixels) << c.name;
        EXPECT_EQ(out.width, 3);
        EXPECT_EQ(out.height, 2);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(pixels[i], 0x11223344u + i) << c.name;
        }
    }
    // Files cut anywhere in the headers are refused without reading past the end.
    const Bytes file = base.file();
    const std::size_t headerSize = base.headers().size();
    for (std::size_t size = 0; size < headerSize; ++size) {
        Image out;
        Bytes cut(file.begin(), file.begin() + size);
        // (An empty vector may have no data at all.)
        if (size > 0) {
            // The JFIF header is recognised once the major version in byte 11 is present, so 12
            // bytes is the shortest file called truncated and not foreign.
            EXPECT_EQ(decodeStatus(cut, &out), size < 12 ? JpegNotJfif : JpegTruncated) << size;
        }
        EXPECT_FALSE(decodeJpeg(cut.data(), static_cast<unsigned>(size), &out)) << size;
    }
    Image out;
    EXPECT_EQ(decodeStatus(file, nullptr), JpegNoInput);
    EXPECT_FALSE(decodeJpeg(file.data(), static_cast<unsigned>(file.size()), nullptr));
    EXPECT_EQ(decodeJpegStatus(nullptr, 100, &out, jpegMaxPixels), JpegNoInput);
    EXPECT_FALSE(decodeJpeg(nullptr, 100, &out));
    // A caller's smaller limit refuses what the default accepts.
    EXPECT_EQ(decodeStatus(file, &out, 511), JpegTooManyPixels);
    // The limit is inclusive: 511 refuses the 512 pixels of this picture and 512 accepts them.
    EXPECT_FALSE(decodeJpeg(file.data(), static_cast<unsigned>(file.size()), &out, 511));
    EXPECT_TRUE(decodeJpeg(file.data(), static_cast<unsigned>(file.size()), &out, 512));
    // Every check of the list has a case above that reaches it (the cut files
    // reach the first ones, the null arguments the one before them).
    seen.insert({JpegNoInput, JpegTruncated});
// Turns the same status list into plain values, so a status added to the decoder without a case in
// this test fails the loop below.
#define VORN_JPEG_STATUS_VALUE(name, meaning) name,
    for (JpegStatus status : {VORN_JPEG_STATUSES(VORN_JPEG_STATUS_VALUE)}) {
        if (status != JpegOk) {
            EXPECT_EQ(seen.count(status), 1u) << testing::PrintToString(status) << " has no case";
        }
    }
#undef VORN_JPEG_STATUS_VALUE
}

TEST(DecodeJpeg, AcceptsWhatSitsBetweenSegments) {
    const TestImage base = distinctBlocks(32, 16, 2, 2);
    struct Case {
        const char* name;
        std::function<void(Parts&)> change;
    };
    const Case cases[] = {
        {"a thumbnail behind the APP0 header",
         [](Parts& p) {
             // The APP0 length grows by the thumbnail's bytes: 2 x 1 pixels of 3 bytes are 6.
             // Bytes 18 and 19 hold its width and height, and the pixels follow as the last bytes
             // of the segment.
             p.start[5] = 16 + 6;
             p.start[18] = 2;
             p.start[19] = 1;
             p.start.insert(p.start.end(), {10, 20, 30, 40, 50, 60});
         }},
        {"comment and APP1 segments",
         [](Parts& p) {
             // The comment's text contains 0xFF 0xDA, the scan marker. A decoder that searched for
             // markers and did not skip by segment length would start the scan there.
             p.segments.insert(p.segments.begin(), {0xFE, {'h', 'i', 0xFF, 0xDA}});
             p.segments.insert(p.segments.begin() + 3, {0xE1, {'E', 'x', 'i', 'f', 0, 0}});
         }},
        {"progressive frame header before the baseline one",
         [](Parts& p) {
             // This header gives another size, two components and an undefined table 3. Taking
             // anything from it would change or refuse the picture.
             p.segments.insert(p.segments.begin() + 2, {0xC2, sof0Payload(8, 8, {{1, 0x11, 3}, {2, 0x11, 3}})});
         }},
        {"fill bytes before a marker", [](Parts& p) { p.start.insert(p.start.end(), 2, 0xFF); }},
        {"both Huffman tables in one segment",
         [](Parts& p) {
             // One segment may carry several tables back to back. The separate second segment is
             // removed, so its table can come only from the joined one.
             Bytes both = p.segments[3].payload;
             append(both, p.segments[4].payload);
             p.segments[3].payload = both;
             p.segments.erase(p.segments.begin() + 4);
         }},
        {"both quantiser tables in one segment",
         [](Parts& p) {
             append(p.segments[0].payload, p.segments[1].payload);
             p.segments.erase(p.segments.begin() + 1);
         }},
        {"restart interval 0",
         [](Parts& p) {
             // Goes in just before the scan header. An interval of 0 means no restart markers, so
             // the data is to be read in one run.
             p.segments.insert(p.segments.end() - 1, {0xDD, {0, 0}});
         }},
        {"a table redefined", [](Parts& p) { p.segments.insert(p.segments.begin(), p.segments[3]); }},
    };
    for (const Case& c : cases) {
        Parts parts(base);
        c.change(parts);
        Image out;
        ASSERT_TRUE(decode(parts.file(), out)) << c.name;
        // None of the changes touches the coded picture, so all results are compared with the same
        // untouched source.
        expectPicture(base, out, c.name);
    }
}

// Broken entropy-coded data is not detected: the picture comes out anyway,
// and nothing is read or written out of place.
TEST(DecodeJpeg, CorruptEntropyDataStillDecodes) {
    const TestImage base = distinctBlocks(48, 32, 2, 2);
    struct Case {
        const char* name;
        std::function<void(Parts&)> breakIt;
    };
    const Case cases[] = {
        {"no entropy data", [](Parts& p) { p.entropy.clear(); }},
        {"cut in the middle", [](Parts& p) { p.entropy.resize(p.entropy.size() / 2); }},
        {"random bytes",
         [](Parts& p) {
             unsigned seed = 7;
             for (unsigned char& b : p.entropy) {
                 // The fixed seed gives the same bytes on each run, so a failure can be repeated.
                 b = static_cast<unsigned char>((seed = seed * 1103515245 + 12345) >> 16);
             }
         }},
        {"runs past the last coefficient",
         [](Parts& p) {
             // Runs of 15 zeros, each with a 5-bit coefficient: the fourth
             // would land at 64.
             BitWriter w;
             for (int block = 0; block < 24; ++block) {
                 w.put(0, 4); // DC category 0
                 for (int i = 0; i < 4; ++i) {
                     // The code value is 2 + 15 * 10 + 4 = 156: run 15 with ten sizes to a run,
                     // then the fifth size. Each symbol moves 16 places on, so the coefficients
                     // land at 16, 32, 48 and 64, one past the last index, 63.
                     w.put(2 + 15 * 10 + 4, 8); // the code of symbol 0xF5
                     w.put(0x1F, 5);
                 }
             }
             p.entropy = w.bytes;
         }},
        {"an AC symbol that moves nowhere, on one bits",
         [](Parts& p) {
             // Two 1-bit codes: 0 is the end of block, 1 is 0x10.
             Bytes& table = p.find(0xC4).payload;
             table = {0x10, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x10};
             // The DC table has to be added again, because the assignment above overwrote this
             // segment and the next line removes the other.
             append(table, dcTablePayload(0x00));
             p.segments.erase(p.segments.begin() + 4);
             // After one byte of data comes the end marker, and from there the reader supplies one
             // bits. Each of them reads as symbol 0x10, never as an end of block, so the decoder
             // has to leave the block by itself.
             p.entropy = {0x00, 0xFF, 0xD9};
         }},
        {"DC categories above 16",
         [](Parts& p) {
             Bytes& table = p.find(0xC4).payload;
             // The two codes stand for categories 17 and 255. A category is the number of bits to
             // read next, so both ask for more than a 16-bit read can give.
             table = {0x00, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0xFF};
             p.entropy = {0x5A, 0xA5, 0x33};
         }},
    };
    for (const Case& c : cases) {
        Parts parts(base);
        c.breakIt(parts);
        Image out;
        // The pixel values are left open here: a picture of the declared size is all that such
        // data has to produce.
        EXPECT_TRUE(decode(parts.file(), out)) << c.name;
        EXPECT_EQ(out.width, 48);
        EXPECT_EQ(out.height, 32);
    }
}

} // namespace
