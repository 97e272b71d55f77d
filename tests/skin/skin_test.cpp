// The module-wide skin built at load: its colours, the arrows, the knob
// layers and the panel background.
#include <gtest/gtest.h>

#include <cstdint>

#include "draw/canvas.h"
#include "skin/skin.h"

namespace {

constexpr Color expectedSkin = 0xFFD775A4;

Color pixelAt(const Image& image, int x, int y) {
    return image.pixels[y * image.width + x];
}

TEST(SkinTest, ColoursHaveTheirValues) {
    const struct {
        const char* name;
        Color actual;
        Color expected;
    } cases[] = {
        {"colorGrey30", colorGrey30, 0x004D4D4D},         {"colorGrey10", colorGrey10, 0x001A1A1A},
        {"colorGrey20", colorGrey20, 0x00333333},         {"colorAccent", colorAccent, 0xFFBDA73B},
        {"colorGrey57", colorGrey57, 0x00919191},         {"skinColor", skinColor(), expectedSkin},
        {"lightSkinColor", lightSkinColor(), 0xFFD28AAD},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

TEST(SkinTest, ArrowsAreSkinTrianglesOnTransparentBlack) {
    const struct {
        const Image& image;
        int width, height;
        int tipX, tipY;
    } cases[] = {
        {arrowDownImage, 5, 3, 2, 2},
        {arrowLeftImage, 3, 5, 0, 2},
        {arrowRightImage, 3, 5, 2, 2},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.image.width, c.width);
        ASSERT_EQ(c.image.height, c.height);
        int opaque = 0;
        int clear = 0;
        for (int i = 0; i < c.width * c.height; ++i) {
            opaque += c.image.pixels[i] == expectedSkin;
            clear += c.image.pixels[i] == 0;
        }
        EXPECT_EQ(opaque, 9);
        EXPECT_EQ(clear, 6);
        EXPECT_EQ(pixelAt(c.image, c.tipX, c.tipY), expectedSkin);
    }
    // The down arrow's rows narrow from 5 to 1 pixels.
    EXPECT_EQ(pixelAt(arrowDownImage, 0, 0), expectedSkin);
    EXPECT_EQ(pixelAt(arrowDownImage, 0, 1), 0u);
    EXPECT_EQ(pixelAt(arrowDownImage, 1, 2), 0u);
}

TEST(SkinTest, KnobLightIsAppliedByColourAlone) {
    ASSERT_EQ(knobLightImage.width, 40);
    for (int i = 0; i < 40 * 40; ++i) {
        ASSERT_EQ(knobLightImage.pixels[i] >> 24, 0u) << i;
    }
    EXPECT_EQ(pixelAt(knobLightImage, 0, 0), 0x00808080u);
    // Inside the disc the gradient lightens the top and darkens the bottom.
    EXPECT_GT(pixelAt(knobLightImage, 20, 8) & 0xFF, 0x80u);
    EXPECT_LT(pixelAt(knobLightImage, 20, 32) & 0xFF, 0x80u);
}

TEST(SkinTest, KnobRidgeKeepsTheDiscWithinItsBand) {
    ASSERT_EQ(knobRidgeImage.width, 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (x <= 11 || x >= 30) {
                ASSERT_EQ(pixelAt(knobRidgeImage, x, y) >> 24, 0u) << x << "," << y;
            }
        }
    }
    for (int corner : {0, 39}) {
        EXPECT_EQ(pixelAt(knobRidgeImage, corner, corner) >> 24, 0u);
    }
    EXPECT_EQ(pixelAt(knobRidgeImage, 20, 20), 0xFFB2B2B2u);
}

TEST(SkinTest, KnobBodyIsAnOpaqueShadedDisc) {
    EXPECT_EQ(pixelAt(knobBodyImage, 0, 0), 0u);
    EXPECT_EQ(pixelAt(knobBodyImage, 20, 20) >> 24, 0xFFu);
    // The discs lighten from 0x73 at the rim to 0x7F in the middle.
    EXPECT_EQ(pixelAt(knobBodyImage, 20, 20), 0xFF7F7F7Fu);
    EXPECT_EQ(pixelAt(knobBodyImage, 20, 6), 0xFF767676u);
}

TEST(SkinTest, KnobScaleAndPointer) {
    // A white field, the dark ring on the left at radius 15.15, and the top
    // mark at (19.85, 1.0).
    EXPECT_EQ(pixelAt(knobScaleImage, 20, 20), 0x00FFFFFFu);
    EXPECT_LT(pixelAt(knobScaleImage, 5, 20) & 0xFF, 0x80u);
    EXPECT_LT(pixelAt(knobScaleImage, 20, 1) & 0xFF, 0x20u);
    // The pointer is an opaque grey tick on x 20 between rows 7 and 13.
    EXPECT_GT(pixelAt(knobPointerImage, 20, 10) >> 24, 0xF0u);
    EXPECT_EQ(pixelAt(knobPointerImage, 20, 20), 0u);
    EXPECT_EQ(pixelAt(knobPointerImage, 20, 4), 0u);
}

TEST(PanelBackgroundTest, TopRowsAreMirrored) {
    ASSERT_EQ(panelBackgroundImage.width, 680);
    ASSERT_EQ(panelBackgroundImage.height, 420);
    for (int y = 0; y <= 28; ++y) {
        for (int x = 0; x < 340; ++x) {
            ASSERT_EQ(pixelAt(panelBackgroundImage, x, y), pixelAt(panelBackgroundImage, 679 - x, y)) << x << "," << y;
        }
    }
}

TEST(PanelBackgroundTest, BandEdgesAndShadows) {
    const Color bottomShadow = 0xFF000000 | (mixColor(0x7E000000, expectedSkin, 126) & 0x00FFFFFF);
    const struct {
        int y;
        Color expected;
    } rows[] = {
        {152, 0x00D28AAD}, {392, 0xFFD28AAD}, {393, expectedSkin}, {404, expectedSkin}, {419, bottomShadow},
    };
    for (const auto& r : rows) {
        for (int x = 0; x < 680; ++x) {
            ASSERT_EQ(pixelAt(panelBackgroundImage, x, r.y), r.expected) << x << "," << r.y;
        }
    }
    for (int y = 393; y <= 404; ++y) {
        for (int x = 0; x < 680; ++x) {
            ASSERT_EQ(pixelAt(panelBackgroundImage, x, y), expectedSkin) << x << "," << y;
        }
    }
    // The shadow darkens towards the bottom edge, row by row (its first two
    // rows have alpha 0).
    for (int y = 406; y <= 419; ++y) {
        EXPECT_LT(pixelAt(panelBackgroundImage, 300, y) & 0xFF, pixelAt(panelBackgroundImage, 300, y - 1) & 0xFF);
    }
}

TEST(PanelBackgroundTest, PicturesAndTexturesAreStamped) {
    // The display window is black; the dark panel between the bands is flat.
    EXPECT_EQ(pixelAt(panelBackgroundImage, 300, 40) & 0x00FFFFFF, 0u);
    EXPECT_EQ(pixelAt(panelBackgroundImage, 300, 250), 0x00262626u);
    // Each picture and the centre emblem leave darker pixels on the band.
    const struct {
        int x0, y0, x1, y1;
    } areas[] = {{55, 30, 112, 42}, {575, 29, 622, 42}, {191, 85, 489, 152}, {160, 0, 203, 86}};
    for (const auto& a : areas) {
        int darker = 0;
        for (int y = a.y0; y < a.y1; ++y) {
            for (int x = a.x0; x < a.x1; ++x) {
                darker += (pixelAt(panelBackgroundImage, x, y) & 0xFF) < 0x90;
            }
        }
        EXPECT_GT(darker, 20) << a.x0 << "," << a.y0;
    }
}

} // namespace
