// Our decoder against libjpeg-turbo's, on files made by libjpeg-turbo's
// encoder. libjpeg-turbo is set up as close to our design as it goes: the
// float inverse DCT and replicating upsampling. What remains different:
//  - its inverse DCT rounds x / 8 to nearest, ours truncates x first and then
//    rounds the descale, and its float steps come in another order: the Y, Cb
//    and Cr samples may differ by 1;
//  - its colour conversion rounds the chroma terms k * c, ours truncates them.
// With samples 1 apart, |trunc(k * c) - round(k * c')| < 1 + k + 0.5, so a
// term differs by at most 3 for blue (k = 1.772), 2 for red (1.402) and 2 for
// green (0.34414 + 0.71414); the luma sample adds 1: a channel differs by at
// most 4 (blue) or 3 (red, green). The truncation alone costs about 0.5 on
// average, so the mean difference stays well below 0.75.
#include "libjpeg_codec.h"

#include "jpeg/decode_jpeg.h"
#include "skin/skin_pictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Builds a repeatable picture, top row first, from ramps, a sine wave and a hard-edged disc, so
// that smooth areas and sharp steps meet in one file. No cast wraps: red stays below 40 + 150 + 60
// = 250, green within 28 to 228, blue within 20 to 200.
std::vector<unsigned char> naturalPicture(int width, int height) {
    std::vector<unsigned char> rgb(3u * width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            double fx = x / static_cast<double>(width), fy = y / static_cast<double>(height);
            double disc = std::hypot(fx - 0.6, fy - 0.4) < 0.25 ? 1 : 0;
            unsigned char* p = &rgb[3u * (y * width + x)];
            p[0] = static_cast<unsigned char>(40 + 150 * fx + 60 * disc);
            p[1] = static_cast<unsigned char>(128 + 100 * std::sin(fx * 9 + fy * 4));
            p[2] = static_cast<unsigned char>(200 - 180 * fy * (1 - disc));
        }
    }
    return rgb;
}

// Fills the channels independently with pseudo-random bytes, so luma and chroma both jump from
// pixel to pixel. The same seed gives the same picture, so a failing file can be rebuilt.
std::vector<unsigned char> noisyPicture(int width, int height, unsigned seed) {
    std::vector<unsigned char> rgb(3u * width * height);
    for (unsigned char& b : rgb) {
        // The top byte is taken because the low bits of a generator modulo 2^32 repeat after short
        // periods.
        b = static_cast<unsigned char>((seed = seed * 1664525u + 1013904223u) >> 24);
    }
    return rgb;
}

// Differences per channel, indexed 0 red, 1 green, 2 blue. The count is of pixels, not samples, so
// each channel's sum divided by it is that channel's mean.
struct ChannelStats {
    int max[3] = {};
    double sum[3] = {};
    long count = 0;
};

// Ours bottom row first, libjpeg's top row first.
void compare(const Image& ours, const std::vector<std::uint32_t>& theirs, ChannelStats& stats) {
    // The loops use our dimensions alone, so callers must first check that both pictures have the
    // same size; otherwise theirs could be read past its end.
    for (int y = 0; y < ours.height; ++y) {
        for (int x = 0; x < ours.width; ++x) {
            // Flips the row: with height 3, y = 0 reads our row 2 and y = 2 our row 0.
            std::uint32_t a = ours.pixels[(ours.height - 1 - y) * ours.width + x];
            std::uint32_t b = theirs[static_cast<std::size_t>(y) * ours.width + x];
            for (int c = 0; c < 3; ++c) {
                // The shift is 16, 8, 0 for c = 0, 1, 2, which picks red, green, blue. Casting to
                // int before subtracting keeps a negative difference from wrapping as unsigned.
                int d = std::abs(static_cast<int>((a >> (16 - 8 * c)) & 0xFF) -
                                 static_cast<int>((b >> (16 - 8 * c)) & 0xFF));
                stats.max[c] = std::max(stats.max[c], d);
                stats.sum[c] += d;
            }
            ++stats.count;
        }
    }
}

// Runs 4 layouts x 6 sizes x 4 qualities x 2 contents x 3 restart intervals = 576 files through
// both decoders. Each file is held to the channel bounds, the whole run to the mean.
TEST(JpegOracle, MatchesLibjpegTurboWithinTheRoundingOfTheTwoDesigns) {
    struct Layout {
        int h, v;
    };
    const Layout layouts[] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    struct Size {
        int width, height;
    };
    // With 2x2 sampling an MCU covers 16 x 16 pixels: 16 x 16 fills one exactly, 1 x 1 is nearly
    // all padding, and 17 x 9 needs a second MCU for a single column.
    const Size sizes[] = {{298, 67}, {43, 85}, {16, 16}, {1, 1}, {17, 9}, {101, 33}};
    const int qualities[] = {100, 90, 50, 10};
    ChannelStats total;
    int files = 0;
    for (const Layout& layout : layouts) {
        for (const Size& size : sizes) {
            for (int quality : qualities) {
                for (int content = 0; content < 2; ++content) {
                    for (int restart : {0, 1, 4}) {
                        EncodeOptions o;
                        o.width = size.width;
                        o.height = size.height;
                        o.h = layout.h;
                        o.v = layout.v;
                        o.quality = quality;
                        o.restartInterval = restart;
                        // The file number grows by one in each of the three restart steps, so
                        // optimised coding goes with restart interval 1; another restart value in
                        // the list would shift that pairing.
                        o.optimizeCoding = (files % 3) == 1;
                        std::vector<unsigned char> rgb = content ? noisyPicture(size.width, size.height, files)
                                                                 : naturalPicture(size.width, size.height);
                        JpegBytes file;
                        ASSERT_TRUE(libjpegEncode(rgb, o, file));
                        std::vector<std::uint32_t> theirs;
                        int width, height;
                        ASSERT_TRUE(
                            libjpegDecode(file.data(), static_cast<unsigned>(file.size()), theirs, width, height));
                        Image ours;
                        const std::string what = std::to_string(layout.h) + "x" + std::to_string(layout.v) + " " +
                                                 std::to_string(size.width) + "x" + std::to_string(size.height) + " q" +
                                                 std::to_string(quality) + " restart " + std::to_string(restart) +
                                                 (content ? " noisy" : " natural");
                        ASSERT_TRUE(decodeJpeg(file.data(), static_cast<unsigned>(file.size()), &ours)) << what;
                        // These must end the test on a mismatch, because compare relies on equal
                        // sizes.
                        ASSERT_EQ(ours.width, width);
                        ASSERT_EQ(ours.height, height);
                        ChannelStats stats;
                        compare(ours, theirs, stats);
                        ASSERT_LE(stats.max[0], 3) << what;
                        ASSERT_LE(stats.max[1], 3) << what;
                        ASSERT_LE(stats.max[2], 4) << what;
                        for (int c = 0; c < 3; ++c) {
                            total.max[c] = std::max(total.max[c], stats.max[c]);
                            total.sum[c] += stats.sum[c];
                        }
                        total.count += stats.count;
                        ++files;
                    }
                }
            }
        }
    }
    const char* names[] = {"red", "green", "blue"};
    for (int c = 0; c < 3; ++c) {
        // Weighted by pixels, so the large pictures dominate: one round of the six sizes holds
        // 27364 pixels, of which 298 x 67 supplies 19966.
        double mean = total.sum[c] / total.count;
        std::printf("%s: max %d, mean %.4f over %d files, %ld pixels\n", names[c], total.max[c], mean, files,
                    total.count);
        EXPECT_LT(mean, 0.75) << names[c];
    }
}

TEST(JpegOracle, TheModuleTexturesMatchLibjpegTurbo) {
    struct {
        const unsigned char* data;
        unsigned size;
    } textures[] = {{wideTexture, wideTextureBlock}, {tallTexture, tallTextureBlock}};
    for (const auto& t : textures) {
        std::vector<std::uint32_t> theirs;
        int width, height;
        ASSERT_TRUE(libjpegDecode(t.data, t.size, theirs, width, height));
        Image ours;
        ASSERT_TRUE(decodeJpeg(t.data, t.size, &ours));
        ASSERT_EQ(ours.width, width);
        ASSERT_EQ(ours.height, height);
        ChannelStats stats;
        compare(ours, theirs, stats);
        // With EXPECT instead of ASSERT, the maxima are still printed and the next texture is
        // still compared after a bound fails.
        EXPECT_LE(stats.max[0], 3);
        EXPECT_LE(stats.max[1], 3);
        EXPECT_LE(stats.max[2], 4);
        std::printf("texture %d x %d: max %d %d %d\n", width, height, stats.max[0], stats.max[1], stats.max[2]);
    }
}

TEST(JpegOracle, RefusesByDesignWhatLibjpegTurboDecodes) {
    struct Case {
        const char* name;
        EncodeOptions options;
    };
    // Applies one change to the default options, so a refusal can be put down to that feature. The
    // size must match the naturalPicture call below, since the encoder reads width * height * 3
    // bytes from it.
    auto with = [](auto change) {
        EncodeOptions o;
        o.width = 40;
        o.height = 24;
        change(o);
        return o;
    };
    const Case cases[] = {
        {"progressive", with([](EncodeOptions& o) { o.progressive = true; })},
        {"grey-scale", with([](EncodeOptions& o) { o.grey = true; })},
        {"arithmetic coding", with([](EncodeOptions& o) { o.arithmetic = true; })},
        {"Exif first", with([](EncodeOptions& o) { o.exifFirst = true; })},
        {"JFIF 2.01", with([](EncodeOptions& o) { o.jfifMajor = 2; })},
        {"luminance 4x1", with([](EncodeOptions& o) { o.h = 4, o.v = 1; })},
        {"luminance 1x4", with([](EncodeOptions& o) { o.h = 1, o.v = 4; })},
        {"luminance 3x2", with([](EncodeOptions& o) { o.h = 3, o.v = 2; })},
    };
    for (const Case& c : cases) {
        JpegBytes file;
        // A library built without a feature, such as arithmetic coding, fails here; the case is
        // reported and the others still run.
        if (!libjpegEncode(naturalPicture(40, 24), c.options, file)) {
            ADD_FAILURE() << c.name << ": libjpeg-turbo cannot write it";
            continue;
        }
        std::vector<std::uint32_t> theirs;
        int width, height;
        // Shows that the file can be decoded, so the refusal below is not due to a broken file.
        EXPECT_TRUE(libjpegDecode(file.data(), static_cast<unsigned>(file.size()), theirs, width, height)) << c.name;
        Image ours;
        EXPECT_FALSE(decodeJpeg(file.data(), static_cast<unsigned>(file.size()), &ours)) << c.name;
        EXPECT_EQ(ours.pixels, nullptr);
    }
}

// Damaged files: whatever libjpeg-turbo makes of them, ours refuses or
// decodes them without a fault (the sanitizer build watches the reads).
TEST(JpegOracle, DamagedFilesAreRefusedOrDecodedSafely) {
    // At the default 2x2 sampling, 75 x 40 takes 5 x 3 = 15 MCUs, so an interval of 2 puts 7
    // restart markers into the scan.
    EncodeOptions o;
    o.width = 75;
    o.height = 40;
    o.restartInterval = 2;
    JpegBytes valid;
    ASSERT_TRUE(libjpegEncode(naturalPicture(75, 40), o, valid));
    unsigned seed = 12345;
    // The comma operator advances the seed first, then returns it without its 8 low bits, the
    // least random ones. The fixed start makes each round repeatable.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    int theirsRejected = 0, oursRefused = 0;
    for (int round = 0; round < 3000; ++round) {
        JpegBytes file = valid;
        switch (round % 3) {
        case 0: // a few bytes changed anywhere, the headers included
            for (int i = 0; i < 1 + round % 7; ++i) {
                file[next() % file.size()] = static_cast<unsigned char>(next());
            }
            break;
        case 1: // cut short
            // The new length runs from 0 to size - 1, so at least one byte is lost and an empty
            // file is possible.
            file.resize(next() % file.size());
            break;
        default: // header bytes only
            for (int i = 0; i < 1 + round % 4; ++i) {
                // The first modulo aims at the first 700 bytes, the second keeps the index valid
                // if the file is shorter.
                file[next() % 700 % file.size()] = static_cast<unsigned char>(next());
            }
            break;
        }
        std::vector<std::uint32_t> theirs;
        int width, height;
        theirsRejected += !libjpegDecode(file.data(), static_cast<unsigned>(file.size()), theirs, width, height);
        Image ours;
        const bool decoded = decodeJpeg(file.data(), static_cast<unsigned>(file.size()), &ours);
        oursRefused += !decoded;
        if (decoded) {
            // Success must come with a non-empty picture and failure with no pixels; which of the
            // two happens is left open and only counted.
            ASSERT_GT(ours.width, 0);
            ASSERT_GT(ours.height, 0);
        } else {
            ASSERT_EQ(ours.pixels, nullptr);
        }
    }
    std::printf("damaged files: libjpeg-turbo rejected %d, ours refused %d of 3000\n", theirsRejected, oursRefused);
}

} // namespace
