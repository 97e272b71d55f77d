// Four floats for colour arithmetic: red, green, blue and alpha, or hue,
// lightness, saturation and alpha after rgbToHls. Skin shades are derived
// through these operations and packed with toColor, whose rounding decides
// the exact colour values of the panel.
#pragma once

#include "pixels/color.h"

struct Vec4 {
    Vec4() = default;
    Vec4(float r, float g, float b, float a = 0.0f) : r(r), g(g), b(b), a(a) {}

    // Packs each component as trunc(x × 255 + 0.5) into one byte of
    // 0xAARRGGBB without clamping: a component outside 0..1 carries into or
    // borrows from the byte above it.
    Color toColor() const;

    // Holds every component to 0..1 in place; NaN stays NaN.
    void clamp01();
    Vec4 clamped() const;
    float maxRgb() const;
    float minRgb() const;
    // Raises red, green and blue to the power p; alpha becomes 0.
    Vec4 pow(float p) const;

    // (r, g, b, a) becomes (hue, lightness, saturation, 1). The hue is not
    // wrapped: red-dominant colours with more blue than green get a slightly
    // negative one, which hlsToRgb brings back into the circle.
    void rgbToHls();
    // (hue, lightness, saturation, a) becomes (r, g, b, 1).
    void hlsToRgb();

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

Vec4 operator+(const Vec4& v, const Vec4& w);
Vec4 operator*(const Vec4& v, float f);

// (v, v, v, 0): a grey that packs with a transparent top byte.
Vec4 grey(float v);
// (r, g, b, 1).
Vec4 opaque(float r, float g, float b);
// Each byte of the colour divided by 255.
Vec4 fromColor(Color color);
// Brings a hue into 0..1 as subtracting one while it is above 1 and then
// adding one while it is below 0 would; 1 itself stays 1.
float wrapHue(float t);
// An opaque colour from a hue, lightness and saturation, each held to 0..1
// first.
Vec4 fromHls(float h, float l, float s);
