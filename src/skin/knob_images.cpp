// The five 40 x 40 layers the knob widget stacks: body, ridge (turning with
// the value), scale, light and pointer (turning with the value).
#include <algorithm>
#include <cmath>

#include "pixels/vec4.h"
#include "skin/skin_canvas.h"
#include "skin/skin_recipes.h"

namespace {

constexpr Color opaqueBlack = 0xFF000000;

// The scale's eleven dots: from lower left over the top to lower right.
constexpr int scaleMarks = 11;
constexpr float firstMarkAngle = 0.9519970f;
constexpr float markStep = 0.4379186f;

} // namespace

void drawKnobPointer(SkinCanvas& canvas, Image& image) {
    canvas.drawOn(image, [](Canvas& c, int w, int h) {
        c.fillRect(0, 0, w - 1, h - 1, 0);
        const Color p = grey(0.4f).toColor() | opaqueBlack;
        const float cx = w * 0.5f;
        const float y0 = h / 5.5f;
        const float y1 = h / 3.0f;
        // Two lines a hair apart give the tick an even, anti-aliased width.
        c.drawLineF(cx - 0.03f, y0, cx - 0.03f, y1, p);
        c.drawLineF(cx + 0.03f, y0, cx + 0.03f, y1, p);
    });
}

void drawKnobScale(SkinCanvas& canvas, Image& image) {
    canvas.drawOn(image, [](Canvas& c, int w, int h) {
        const float r = std::min(w, h) * 0.475f;
        const float cx = w * 0.5f - 0.15f;
        const float cy = h * 0.5f;
        c.fillRect(0, 0, w - 1, h - 1, grey(1.0f).toColor());
        c.drawCircleF(w * 0.5f, h * 0.5f, w / 2.64f, false, grey(0.1f).toColor());
        float a = firstMarkAngle;
        for (int i = 0; i < scaleMarks; ++i) {
            const float sx = cx - static_cast<float>(std::sin(static_cast<double>(a))) * r;
            const float sy = cy + static_cast<float>(std::cos(static_cast<double>(a))) * r;
            c.plotPoint(sx, sy, 0);
            c.plotPoint(sx + 0.2f, sy, 0);
            c.plotPoint(sx + 0.2f, sy + 0.2f, 0);
            c.plotPoint(sx, sy + 0.2f, 0);
            a += markStep;
        }
    });
    // Lightening the anti-aliased greys keeps the ring and the dots fine.
    image.applyGamma(0.6);
}

void drawKnobRidge(SkinCanvas& canvas, Image& image) {
    canvas.drawOn(image, [](Canvas& c, int w, int h) {
        const float u = w * 0.0625f;
        const float x5 = 5.0f * u;
        const float x65 = 6.5f * u;
        const float x95 = 9.5f * u;
        const float x11 = 11.0f * u;
        const float bottom = static_cast<float>(h - 1);
        const Color dark = grey(0.1f).toColor();
        const Color mid = grey(0.3f).toColor();
        c.fillRect(0, 0, w - 1, h - 1, mid);
        c.drawRectF(x65, 1.0f, x95, bottom, true, grey(0.7f).toColor());
        c.drawLineF(x5, 0.0f, x5, bottom, dark);
        c.drawLineF(x65, 0.0f, x65, bottom, mid);
        c.drawLineF(x95, 0.0f, x95, bottom, mid);
        c.drawLineF(x11, 0.0f, x11, bottom, dark);
        // The alpha keeps the disc, cut to the band of the bar.
        ScopedOp alpha(c, OpWriteAlpha, 0);
        c.fillRect(0, 0, w - 1, h - 1, 0);
        c.drawCircleF(w * 0.5f, h * 0.5f, w / 2.75f, true, opaqueBlack);
        c.drawRectF(0.0f, 0.0f, x5, bottom, true, 0);
        c.drawRectF(x11 + 1.0f, 0.0f, static_cast<float>(w - 1), bottom, true, 0);
    });
}

void drawKnobBody(SkinCanvas& canvas, Image& image) {
    canvas.drawOn(image, [](Canvas& c, int w, int h) {
        c.fillRect(0, 0, w - 1, h - 1, 0);
        float r = w / 2.5f;
        const float step = (r - 1.0f) / 16.0f;
        float level = 0.2f;
        // Sixteen shrinking discs, each a little lighter: a radial shade.
        for (int i = 0; i < 16; ++i) {
            const Color colour = (grey(level).pow(0.0625f) * 0.5f).toColor();
            c.drawCircleF(w * 0.5f, h * 0.5f, r, true, colour);
            r -= step;
            level += 0.05f;
        }
        ScopedOp alpha(c, OpWriteAlpha, 0);
        c.fillRect(0, 0, w - 1, h - 1, 0);
        c.drawCircleF(w * 0.5f, h * 0.5f, w / 2.7f, true, opaqueBlack);
    });
}

void drawKnobLight(SkinCanvas& canvas, Image& image) {
    canvas.drawOn(image, [](Canvas& c, int w, int h) {
        c.fillRect(0, 0, w - 1, h - 1, grey(0.5f).toColor());
        {
            ScopedOp alpha(c, OpWriteAlpha, 0);
            c.drawCircleF(w * 0.5f, h * 0.5f, w / 2.75f, true, opaqueBlack);
        }
        // Lighter towards the top inside the disc; outside it stays 0x80,
        // which leaves the knob unchanged when the layer is added.
        const Color top = grey(0.8f).toColor();
        const Color bottom = grey(0.3f).toColor();
        {
            ScopedOp throughAlpha(c, OpBlendDestAlpha, 0);
            c.gradientRect(0, 0, w - 1, h - 1, false, top, top, bottom, bottom);
        }
        ScopedOp alpha(c, OpWriteAlpha, 0);
        c.fillRect(0, 0, w - 1, h - 1, 0);
    });
}
