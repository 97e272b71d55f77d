#include "pixels/vec4.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

constexpr float oneThird = 0.33333334f;
constexpr float twoThirds = 0.6666667f;

// trunc(x × 255 + 0.5) formed in double from the float, which is exact there.
// Values outside 32 bits (and NaN) give 0x80000000, as x86 truncation does,
// so that a wild component still packs to the same colour everywhere.
std::uint32_t packedByte(float x) {
    const double scaled = double(x) * 255.0 + 0.5;
    if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) {
        return 0x80000000u;
    }
    return std::uint32_t(std::int32_t(scaled));
}

void clampComponent(float& x) {
    if (x > 1.0f) {
        x = 1.0f;
    } else if (x < 0.0f) {
        x = 0.0f;
    }
}

float channel(float p, float q, float t) {
    t = wrapHue(t);
    if (6.0f * t < 1.0f) {
        return p + (q - p) * 6.0f * t;
    }
    if (2.0f * t < 1.0f) {
        return q;
    }
    if (1.5f * t < 1.0f) {
        return p + (q - p) * (twoThirds - t) * 6.0f;
    }
    return p;
}

} // namespace

// Below 2^24 every step of one is exact, so all of them are taken at once.
// From there on a float is a whole number, which stepping would bring to 1
// (or to 0 from below) if rounding did not stall it for ever.
float wrapHue(float t) {
    constexpr float stepsStayExact = 16777216.0f;
    if (t > 1.0f) {
        t = t < stepsStayExact ? t - (std::ceil(t) - 1.0f) : 1.0f;
    }
    if (t < 0.0f) {
        if (t > -stepsStayExact) {
            t += std::floor(-t);
            // The last step from just below zero is the one that rounds.
            if (t < 0.0f) {
                t += 1.0f;
            }
        } else {
            t = 0.0f;
        }
    }
    return t;
}

Color Vec4::toColor() const {
    return ((packedByte(a) * 256u + packedByte(r)) * 256u + packedByte(g)) * 256u + packedByte(b);
}

void Vec4::clamp01() {
    clampComponent(a);
    clampComponent(r);
    clampComponent(g);
    clampComponent(b);
}

Vec4 Vec4::clamped() const {
    Vec4 copy = *this;
    copy.clamp01();
    return copy;
}

float Vec4::maxRgb() const {
    float largest = r;
    if (g > largest) {
        largest = g;
    }
    if (b > largest) {
        largest = b;
    }
    return largest;
}

float Vec4::minRgb() const {
    float smallest = r;
    if (g < smallest) {
        smallest = g;
    }
    if (b < smallest) {
        smallest = b;
    }
    return smallest;
}

Vec4 Vec4::pow(float p) const {
    // Greys, the usual case, raise one value three times: a channel holding
    // the very bits of an earlier one takes its result instead of calling
    // pow again.
    const auto raise = [p](float v) { return float(std::pow(double(v), double(p))); };
    const auto same = [](float a, float b) {
        return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
    };
    const float pr = raise(r);
    const float pg = same(g, r) ? pr : raise(g);
    const float pb = same(b, r) ? pr : same(b, g) ? pg : raise(b);
    return Vec4(pr, pg, pb, 0.0f);
}

void Vec4::rgbToHls() {
    const float mx = maxRgb();
    const float mn = minRgb();
    const float l = (mx + mn) * 0.5f;
    const float d = mx - mn;
    float h = 0.0f;
    float s = 0.0f;
    // A grey has no hue, and black or white would divide zero by zero; hue
    // and saturation 0 turn back into the same grey however they are scaled.
    if (d != 0.0f) {
        s = l < 0.5f ? d / (mx + mn) : d / (2.0f - mx - mn);
        // Later matches win, so on ties blue beats green and green beats red.
        if (r == mx) {
            h = (g - b) / d;
        }
        if (g == mx) {
            h = (b - r) / d + 2.0f;
        }
        if (b == mx) {
            h = (r - g) / d + 4.0f;
        }
        h = h / 6.0f;
    }
    *this = Vec4(h, l, s, 1.0f);
}

void Vec4::hlsToRgb() {
    const float h = r;
    const float l = g;
    const float s = b;
    if (!(s > 0.0f)) {
        *this = Vec4(l, l, l, 1.0f);
        return;
    }
    // p is taken from q before q is rounded to float.
    const double wideQ =
        l < 0.5f ? double(l) * (1.0 + double(s)) : double(l) + double(s) - double(l) * double(s);
    const auto q = float(wideQ);
    const auto p = float(2.0 * double(l) - wideQ);
    *this = Vec4(channel(p, q, h + oneThird), channel(p, q, h), channel(p, q, h - oneThird), 1.0f);
}

Vec4 operator+(const Vec4& v, const Vec4& w) {
    return Vec4(v.r + w.r, v.g + w.g, v.b + w.b, v.a + w.a);
}

Vec4 operator*(const Vec4& v, float f) {
    return Vec4(v.r * f, v.g * f, v.b * f, v.a * f);
}

Vec4 grey(float v) {
    return Vec4(v, v, v, 0.0f);
}

Vec4 opaque(float r, float g, float b) {
    return Vec4(r, g, b, 1.0f);
}

Vec4 fromColor(Color color) {
    return Vec4(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
}

Vec4 fromHls(float h, float l, float s) {
    Vec4 v(h, l, s, 0.0f);
    v.clamp01();
    v.hlsToRgb();
    return v;
}
