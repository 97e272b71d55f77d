/*
 * Pins down how a four-float colour packs into a 32-bit Color, how its arithmetic treats alpha,
 * and how it converts to and from HLS. Most checks compare floats or packed values exactly, so a
 * change in rounding or in the order of operations shows up as a failure. After rgbToHls the r, g
 * and b fields hold hue, lightness and saturation, and hlsToRgb turns the same object back. Hue
 * wrapping is compared with a slow stepping loop, and hues too large for that loop have fixed
 * expected results.
 */
#include "pixels/vec4.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// Compares exactly, without a tolerance: 0.0 and -0.0 count as equal, and a NaN component fails.
// The HLS tests pass hue, lightness and saturation as r, g and b.
void expectComponents(const Vec4& v, float r, float g, float b, float a) {
    EXPECT_EQ(v.r, r);
    EXPECT_EQ(v.g, g);
    EXPECT_EQ(v.b, b);
    EXPECT_EQ(v.a, a);
}

TEST(Vec4Packing, RoundsHalfUpByTruncation) {
    struct Case {
        const char* name;
        Vec4 v;
        Color expect;
    };
    // Each channel is scaled by 255, gets 0.5 added and is truncated, then the shifted channels
    // are summed without a clamp. So 0.5 gives 127.5 + 0.5 = 128, or 0x80. A blue of -2/255 gives
    // -1.5, which truncates to -1, and adding that to 0x00808000 leaves 0x00807FFF.
    const Case cases[] = {
        {"grey 0.5", grey(0.5f), 0x00808080},
        {"grey 0.2: 51.5 truncates", grey(0.2f), 0x00333333},
        {"grey 0.57", grey(0.57f), 0x00919191},
        {"grey 0.7: 178.9999 truncates", grey(0.7f), 0x00B2B2B2},
        {"white", Vec4(1, 1, 1, 1), 0xFFFFFFFF},
        {"zero", Vec4(0, 0, 0, 0), 0x00000000},
        {"opaque", opaque(1, 0, 0.5f), 0xFFFF0080},
        {"blue above one carries into green", Vec4(0, 0, 256.0f / 255.0f), 0x00000100},
        {"red above one carries into alpha", Vec4(257.0f / 255.0f, 0, 0, 0), 0x01010000},
        {"alpha above one drops out of 32 bits", Vec4(0, 0, 0, 257.0f / 255.0f), 0x01000000},
        {"-0.5 truncates to zero", Vec4(0, 0, -0.5f / 255.0f), 0x00000000},
        {"blue below zero borrows from green", Vec4(0.5f, 0.5f, -2.0f / 255.0f), 0x00807FFF},
        {"black below zero borrows from everything", Vec4(0, 0, -2.0f / 255.0f), 0xFFFFFFFF},
        {"NaN packs as x86 truncation gives it", Vec4(0, 0, std::numeric_limits<float>::quiet_NaN()), 0x80000000},
        {"huge packs as x86 truncation gives it", Vec4(0, 0, 1e30f), 0x80000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.v.toColor(), c.expect) << c.name;
    }
}

TEST(Vec4Packing, FromColorThenToColorKeepsEveryByte) {
    expectComponents(fromColor(0xFF0080FF), 0.0f, 128.0f / 255.0f, 1.0f, 1.0f);
    EXPECT_NEAR(fromColor(0xFF0080FF).g, 0.50196f, 1e-5f);
    for (Color byte = 0; byte < 256; ++byte) {
        for (int shift : {0, 8, 16, 24}) {
            // The shift binds tighter than the OR. The fixed bits differ between red, green and
            // blue, so swapped channels show: byte 0 gives 0x00010203.
            const Color colour = byte << shift | 0x00010203u;
            ASSERT_EQ(fromColor(colour).toColor(), colour) << std::hex << colour;
        }
    }
}

// Alpha is 0 from the three-argument constructor and from grey, and 1 from opaque. Addition and
// scaling treat it like the other components, so 4 * 0.5 gives 2.
TEST(Vec4Arithmetic, ConstructorsAndOperatorsIncludeAlpha) {
    expectComponents(Vec4(0.1f, 0.2f, 0.3f), 0.1f, 0.2f, 0.3f, 0.0f);
    expectComponents(grey(0.4f), 0.4f, 0.4f, 0.4f, 0.0f);
    expectComponents(opaque(0.1f, 0.2f, 0.3f), 0.1f, 0.2f, 0.3f, 1.0f);
    expectComponents(Vec4(1, 2, 3, 4) + Vec4(0.5f, 0.25f, 0.125f, 1), 1.5f, 2.25f, 3.125f, 5.0f);
    expectComponents(Vec4(1, 2, 3, 4) * 0.5f, 0.5f, 1.0f, 1.5f, 2.0f);
}

TEST(Vec4Arithmetic, ClampKeepsNaN) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Vec4 v(1.5f, -0.5f, 0.3f, 2.0f);
    v.clamp01();
    expectComponents(v, 1.0f, 0.0f, 0.3f, 1.0f);
    // clamped returns a changed copy, where clamp01 above works in place. NaN has to come through,
    // so a clamp written so that a failed comparison picks a bound would break this.
    const Vec4 copy = Vec4(nan, -1.0f, 7.0f, -0.0f).clamped();
    EXPECT_TRUE(std::isnan(copy.r));
    EXPECT_EQ(copy.g, 0.0f);
    EXPECT_EQ(copy.b, 1.0f);
    EXPECT_EQ(copy.a, 0.0f);
}

TEST(Vec4Arithmetic, ExtremesIgnoreAlphaAndPowerDropsIt) {
    // The alpha of 9 would win the maximum if it were looked at, as the -1 below would win the
    // minimum.
    const Vec4 v(0.25f, 0.5f, 0.125f, 9.0f);
    EXPECT_EQ(v.maxRgb(), 0.5f);
    EXPECT_EQ(v.minRgb(), 0.125f);
    EXPECT_EQ(Vec4(0.7f, 0.2f, 0.3f, -1.0f).minRgb(), 0.2f);
    expectComponents(Vec4(0.25f, 0.5f, 1.0f, 0.7f).pow(2.0f), 0.0625f, 0.25f, 1.0f, 0.0f);
    // Done in double and then rounded: 0.3^1.6 differs in float.
    EXPECT_EQ(grey(0.3f).pow(1.6f).r, float(std::pow(double(0.3f), double(1.6f))));
}

TEST(Vec4Hls, WorkedColours) {
    struct Case {
        float h, l, s;
        Color expect;
    };
    // For hue 0.6, lightness 0.5 and saturation 0.5, q is 0.5 * 1.5 = 0.75 and p is 1 - 0.75 =
    // 0.25. Red takes p (0x40), blue takes q (0xBF), and green lies on the slope at 0.45, which
    // packs to 115 or 0x73.
    const Case cases[] = {
        {0.6f, 0.8f, 0.0f, 0xFFCCCCCC},
        {0.3f, 0.5f, 0.0f, 0xFF808080},
        {0.6f, 0.5f, 0.5f, 0xFF4073BF},
        {0.92f, 0.65f, 0.55f, 0xFFD775A4},
        // The accent colour of the skin: each product rounded to float.
        {float(0.15 * 0.92f), float(0.75 * 0.65f), float(0.95 * 0.55f), 0xFFBDA73B},
        // The hue is clamped to 1 before use, which is red.
        {1.2f, 0.5f, 1.0f, 0xFFFF0000},
        {-0.3f, 0.5f, 1.0f, 0xFFFF0000},
        // Lightness and saturation clamp too.
        {0.0f, 2.0f, 1.0f, 0xFFFFFFFF},
        {0.5f, 0.5f, 5.0f, 0xFF00FFFF},
        // These come out one step different if p is formed from the rounded q.
        {0.397f, 0.125f, 0.2f, 0xFF1A261E},
        {0.819f, 0.875f, 0.2f, 0xFFE4D9E5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromHls(c.h, c.l, c.s).toColor(), c.expect) << c.h << " " << c.l << " " << c.s;
    }
}

TEST(Vec4Hls, RgbToHlsHuesAndTies) {
    struct Case {
        const char* name;
        Vec4 rgb;
        float h, l, s;
    };
    // Hue is in sixths of a turn and may be negative: red with blue 0.5 gives (0 - 0.5) / 6. When
    // red and blue tie, the blue branch gives (4 + 1) / 6; the red branch would give -1/6.
    const Case cases[] = {
        {"red", Vec4(1, 0, 0), 0.0f, 0.5f, 1.0f},
        {"red with more blue than green is not wrapped", Vec4(1, 0, 0.5f), -0.5f / 6.0f, 0.5f, 1.0f},
        {"green", Vec4(0, 1, 0), 2.0f / 6.0f, 0.5f, 1.0f},
        {"blue", Vec4(0, 0, 1), 4.0f / 6.0f, 0.5f, 1.0f},
        {"red and blue tie: blue wins", Vec4(1, 0, 1), 5.0f / 6.0f, 0.5f, 1.0f},
        {"light: saturation over 2 - max - min", Vec4(1, 0.5f, 0.5f), 0.0f, 0.75f, 1.0f},
        {"dark", Vec4(0.25f, 0, 0), 0.0f, 0.125f, 1.0f},
    };
    for (const Case& c : cases) {
        Vec4 v = c.rgb;
        // An alpha other than 1 goes in, so the expected 1 shows that the conversion sets it.
        v.a = 0.3f;
        v.rgbToHls();
        SCOPED_TRACE(c.name);
        expectComponents(v, c.h, c.l, c.s, 1.0f);
    }
}

TEST(Vec4Hls, GreysComeBackWhateverTheSaturationIsScaledBy) {
    for (float level : {0.0f, 0.25f, 0.5f, 0.7f, 1.0f}) {
        // Zero times infinity is NaN, so a grey must survive even a saturation that is no longer a
        // number.
        for (float factor : {0.0f, 0.5f, 1.0f, 3.0f, std::numeric_limits<float>::infinity()}) {
            Vec4 v = grey(level);
            v.rgbToHls();
            v.clamp01();
            v.b *= factor;
            v.hlsToRgb();
            SCOPED_TRACE(testing::Message() << level << " scaled by " << factor);
            expectComponents(v, level, level, level, 1.0f);
        }
    }
}

TEST(Vec4Hls, RoundTripKeepsPackedColours) {
    // The steps 15, 17 and 51 all divide 255, so each channel reaches both 0 and 255, for 18 * 16
    // * 6 = 1728 colours.
    for (Color r = 0; r < 256; r += 15) {
        for (Color g = 0; g < 256; g += 17) {
            for (Color b = 0; b < 256; b += 51) {
                const Color colour = 0xFF000000u | r << 16 | g << 8 | b;
                Vec4 v = fromColor(colour);
                v.rgbToHls();
                v.hlsToRgb();
                ASSERT_EQ(v.toColor(), colour) << std::hex << colour;
            }
        }
    }
}

// The hue here is -0.5/6, which wraps to about 0.917 and restores the blue half. Clamping it to 0,
// as fromHls does, would give plain red.
TEST(Vec4Hls, HueBelowZeroWrapsInHlsToRgb) {
    Vec4 v(1, 0, 0.5f);
    v.rgbToHls();
    ASSERT_LT(v.r, 0.0f);
    v.hlsToRgb();
    EXPECT_EQ(v.toColor(), 0xFFFF0080u);
}

// The hue wrap done one step at a time, as the wrapping is defined.
float steppedHue(float t) {
    // The comparison is strict, so 1 stays 1 and 2 ends at 1, not 0. NaN fails both loops and is
    // returned.
    while (t > 1.0f) {
        t -= 1.0f;
    }
    while (t < 0.0f) {
        t += 1.0f;
    }
    return t;
}

TEST(Vec4Hls, WrapHueMatchesSteppingByOne) {
    // The tiny negatives matter: -1e-30f + 1 rounds to exactly 1, so the result may be 1 for an
    // input just below 0.
    const float cases[] = {0.0f,     -0.0f,   1.0f,    2.0f,      -1.0f,      -2.0f,   0.5f,
                           1.5f,     -0.5f,   -1e-9f,  -1e-30f,   1.0000001f, 2.75f,   -3.25f,
                           123.456f, -77.01f, 4096.1f, -65536.5f, 8388607.5f, -9.0e6f, 1.0e6f + 0.25f};
    for (float t : cases) {
        EXPECT_EQ(wrapHue(t), steppedHue(t)) << t;
    }
    std::mt19937 random(7);
    std::uniform_real_distribution<float> spread(-300.0f, 300.0f);
    for (int i = 0; i < 20000; ++i) {
        // Even rounds need up to 300 steps; odd rounds stay within 0.3 of zero, around the lower
        // edge.
        const float t = spread(random) * (i % 2 == 0 ? 1.0f : 1e-3f);
        ASSERT_EQ(wrapHue(t), steppedHue(t)) << t;
    }
}

TEST(Vec4Hls, HugeHuesEndAtTheEdgesInsteadOfStalling) {
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(wrapHue(1e30f), 1.0f);
    EXPECT_EQ(wrapHue(inf), 1.0f);
    // Floats of this size are 4 apart, so subtracting 1 rounds back to the same value and the
    // stepping loop would never end.
    EXPECT_EQ(wrapHue(33554436.0f), 1.0f);
    EXPECT_EQ(wrapHue(-1e30f), 0.0f);
    EXPECT_EQ(wrapHue(-inf), 0.0f);
    EXPECT_TRUE(std::isnan(wrapHue(std::numeric_limits<float>::quiet_NaN())));
    // A hue that large lands on 1 in every channel, which gives p: a grey.
    Vec4 v(1e30f, 0.5f, 1.0f);
    // With lightness 0.5 and saturation 1, q is 1 and p is 2 * 0.5 - 1 = 0, so this grey is black.
    v.hlsToRgb();
    expectComponents(v, 0.0f, 0.0f, 0.0f, 1.0f);
}

} // namespace
