// Every image built at load, hashed. The expected values were computed once
// and must come out the same on every target: a difference means that some
// arithmetic (a rounding, a maths function of the C library) differs between
// compilers or runtimes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "draw/font.h"
#include "skin/skin.h"
#include "skin/skin_loading.h"

namespace {

// FNV-1a over the size and the pixels, each as four little-endian bytes.
std::uint64_t imageHash(const Image& image) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    auto add = [&h](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 0x100000001B3ull;
        }
    };
    add(static_cast<std::uint32_t>(image.width));
    add(static_cast<std::uint32_t>(image.height));
    for (int i = 0; i < image.width * image.height; ++i) {
        add(image.pixels[i]);
    }
    return h;
}

struct HashedImage {
    const char* name;
    const Image& image;
    std::uint64_t expected;
};

const HashedImage hashedImages[] = {
    {"arrowDownImage", arrowDownImage, 0x4FBBAF518D2EC1BEull},
    {"arrowLeftImage", arrowLeftImage, 0x0E51E608DB0DB87Eull},
    {"arrowRightImage", arrowRightImage, 0xAE40A3A8293C79BEull},
    {"knobPointerImage", knobPointerImage, 0x3962D6E2BE1E0D7Full},
    {"knobScaleImage", knobScaleImage, 0xCA0536914F29A487ull},
    {"knobRidgeImage", knobRidgeImage, 0xEB80E8C5D3E7B464ull},
    {"knobBodyImage", knobBodyImage, 0x7BDE4DD0E8CABF22ull},
    {"knobLightImage", knobLightImage, 0x1C176CABAC784EFAull},
    {"panelBackgroundImage", panelBackgroundImage, 0x782EA5BFF3B4525Eull},
    {"defaultFont", defaultFont.image, 0x2761F32D1C5BAE82ull},
    {"smallFont", smallFont.image, 0xDC1F8008EED1E69Dull},
};

void expectHashes() {
    for (const HashedImage& h : hashedImages) {
        const std::uint64_t actual = imageHash(h.image);
        char text[32];
        std::snprintf(text, sizeof text, "0x%016llX", static_cast<unsigned long long>(actual));
        EXPECT_EQ(actual, h.expected) << h.name << " hashes to " << text;
    }
}

TEST(SkinHashTest, ImagesAreTheSameOnEveryTarget) {
    expectHashes();
}

// Unloading empties every object; loading again draws the same pixels.
TEST(SkinHashTest, ReloadingRebuildsTheSameImages) {
    unloadSkin();
    unloadDefaultFont();
    for (const HashedImage& h : hashedImages) {
        EXPECT_EQ(h.image.pixels, nullptr) << h.name;
        EXPECT_EQ(h.image.width, 0) << h.name;
    }
    EXPECT_EQ(smallFont.bottom, 0);
    loadDefaultFont();
    loadSkin();
    expectHashes();
}

} // namespace
