// The 680 x 420 picture behind every widget. Colour comes only from flat
// fills; the textures and pictures enter as alpha masks through which a flat
// colour is blended.
#include <emmintrin.h>

#include <cstdint>

#include "draw/canvas.h"
#include "draw/two_stage_rect.h"
#include "jpeg/decode_jpeg.h"
#include "pixels/vec4.h"
#include "skin/skin.h"
#include "skin/skin_canvas.h"
#include "skin/skin_pictures.h"
#include "skin/skin_recipes.h"

namespace {

constexpr Color opaqueBlack = 0xFF000000;
// The top band (rows 0..151) is drawn on its left half and mirrored.
constexpr int bandBottom = 151;
// The lit row above the bottom band.
constexpr int bottomEdge = 392;
// The display window's first column; its black runs to the band's middle.
constexpr int windowLeft = 203;

// A grey picture whose brightness becomes its alpha, steepened so that only
// the strokes' cores stay strong.
void loadPicture(Image& image, const unsigned char* data, unsigned size) {
    image.loadBmp(data, size);
    image.alphaFromBlue();
    image.applyGamma(2.5);
}

// Only the textures' alpha is ever drawn, and it comes from their blue.
void loadTexture(Image& image, const unsigned char* data, unsigned size) {
    decodeJpegBlueMask(data, size, &image);
}

// A notch cut into the top edge, with shaded bottom corners.
void drawNotch(SkinCanvas& canvas, Image& image) {
    canvas.drawOn(image, [](Canvas& c, int w, int h) {
        c.fillRect(0, 0, w - 1, h - 1, 0x00909090);
        c.putPixel(0, 10, 0x00888888);
        c.putPixel(4, 10, 0x00888888);
        c.putPixel(0, 11, 0x00808080);
        c.putPixel(4, 11, 0x00808080);
        c.putPixel(0, 12, 0x00606060);
        c.putPixel(4, 12, 0x00606060);
        c.putPixel(1, 13, 0x00606060);
        c.putPixel(3, 13, 0x00606060);
        c.putPixel(0, 13, 0x00202020);
        c.putPixel(4, 13, 0x00202020);
    });
}

// Sixteen rows darkening towards an edge: alpha (12 i)^2 / 256 on row i from
// the inside.
Color shadowColor(int i) {
    return static_cast<Color>((12 * i) * (12 * i) / 256) << 24;
}

void copyImage(Canvas& c, int x0, int y0, int x1, int y1, const Image& image, int srcX, int srcY) {
    c.copyPixels(x0, y0, x1, y1, image.pixels, image.width, image.height, srcX, srcY);
}

struct Scratch {
    Image left;
    Image right;
    Image notch;
    Image wide;
    Image tall;
};

// Steps 1 to 3. The alpha they leave is cleared afterwards, so they set it
// only where they read it: the flat colours go down without any, and only
// the relief holds some when they are done.
void drawBandAndRelief(SkinCanvas& canvas, Image& image, Scratch& s) {
    const Color skin = skinColor();
    const Color light = lightSkinColor();
    const Color dark = grey(0.15f).toColor();
    Image& t = s.tall;
    const int wT = t.width;
    const int hT = t.height;

    canvas.drawOn(image, [&](Canvas& c, int w, int) {
        // 1. Flat bands. The top band's right half is left to the mirror of
        // step 7, which nothing before it reads, and the dark fill leaves
        // the bottom band and its edge to step 9.
        c.drawRect(0, 0, w / 2, bandBottom, true, skin & 0x00FFFFFFu);
        c.fillRect(0, bandBottom + 1, w - 1, bottomEdge - 1, dark & 0x00FFFFFFu);
        c.hLine(0, bandBottom + 1, w - 1, light & 0x00FFFFFFu);

        // 2. The relief beside the display window: the texture darkens the
        // band, and the difference of a copy shifted left and down lights its
        // edges. The texture's alpha covers all of the first darkening.
        t.applyGamma(0.2);
        copyThenFillUnderStages<OpWriteAlpha, OpBlendDestAlpha>(c, 160, 0, t.pixels, wT, hT, 0,
                                                                {0, 0});
        {
            ScopedOp alpha(c, OpWriteAlpha, 0);
            c.fillRect(159, 0, wT + 159, hT, 0);
            copyImage(c, 159, 1, wT + 158, hT + 1, t, 0, 0);
        }
        t.applyGamma(5.0);
        copyUnderTwoStages<OpSubtractBiased, OpWriteAlpha>(c, 160, 0, t.pixels, wT, hT, {0, 0});
        {
            ScopedOp throughAlpha(c, OpBlendDestAlpha, 0);
            c.drawRect(159, 0, wT + 159, hT, true, light);
        }

        // 3. The display window and its lit lower edge.
        c.drawRect(windowLeft, 0, w / 2, 83, true, 0);
        c.hLine(windowLeft - 1, 84, w / 2, light & 0x00FFFFFFu);
    });
}

// Steps 4 to 6.
void drawInsetAndTopEdge(SkinCanvas& canvas, Image& image, Scratch& s) {
    const Color dark = grey(0.15f).toColor();
    Image& t = s.tall;
    const int wT = t.width;
    const int hT = t.height;

    // 4. The inset area: a rectangle with three rounded corners, cut by the
    // inverted texture where it meets the relief, shaded faintly.
    // The same as a fill of 0 under OpWriteAlpha over the whole panel: only
    // the relief's pixels hold any alpha, and the band's right half is left
    // to the mirror.
    image.clearAlpha(0, hT + 1, 159, wT + 159);
    canvas.drawOn(image, [&](Canvas& c, int, int) {
        {
            ScopedOp alpha(c, OpWriteAlpha, 0);
            c.drawRectF(5.0f, 43.0f, 186.0f, 139.0f, true, opaqueBlack);
            // Each rounded corner: its 10 x 10 square cleared, then a disc at
            // the square's inner corner. The top-right corner stays square.
            const struct {
                float x0, y0, cx, cy;
            } corners[] = {{5.0f, 43.0f, 15.0f, 53.0f},
                           {5.0f, 129.0f, 15.0f, 129.0f},
                           {176.0f, 129.0f, 176.0f, 129.0f}};
            for (const auto& corner : corners) {
                c.drawRectF(corner.x0, corner.y0, corner.x0 + 10.0f, corner.y0 + 10.0f, true, 0);
                c.drawCircleF(corner.cx, corner.cy, 10.0f, true, opaqueBlack);
            }
            t.xorPixels(0xFFFFFFFF);
            copyImage(c, 160, 43, wT + 160, hT + 43, t, 8, 35);
        }
        fillRectUnderTwoStages<OpBlendDestAlpha, OpBlend>(c, 5, 43, 186, 139, dark, {0, 20});

        // 5. Notches along the top edge, the first two only partly deep.
        {
            ScopedOp cut(c, OpSubtractBiased, 0);
            copyImage(c, 20, 0, 25, 4, s.notch, 0, 10);
            copyImage(c, 30, 0, 35, 8, s.notch, 0, 6);
            for (int x = 40; x <= 130; x += 10) {
                copyImage(c, x, 0, x + 5, 14, s.notch, 0, 0);
            }
        }

        // 6. Shadow under the top edge, on the left half: the mirror that
        // follows draws the right. The black shadow leaves the display
        // window's black as it is.
        ScopedOp shadow(c, OpBlendSourceAlpha, 0);
        for (int i = 0; i < 16; ++i) {
            c.hLine(0, 15 - i, windowLeft - 1, shadowColor(i));
        }
    });
}

// 7. The right half of the top band shows the left half mirrored, four
// pixels at a time turned end to end.
void mirrorTopBand(Image& image) {
    const int w = image.width;
    for (int y = 0; y <= bandBottom && y < image.height; ++y) {
        Color* row = image.pixels + y * w;
        int x = 0;
        for (; x + 4 <= w / 2; x += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + w - 4 - x),
                             _mm_shuffle_epi32(four, _MM_SHUFFLE(0, 1, 2, 3)));
        }
        for (; x < w / 2; ++x) {
            row[w - 1 - x] = row[x];
        }
    }
}

void drawPanelLower(Canvas& c, int w, int h, const Scratch& s) {
    const Color skin = skinColor();
    const Color light = lightSkinColor();
    const Color dark = grey(0.15f).toColor();
    const Color ink = grey(0.05f).toColor();

    // 8. The centre emblem in dark grey, centred on x 340 under the window:
    // the texture's alpha, then the grey through it.
    copyThenFillUnderStages<OpWriteAlpha, OpBlendDestAlpha>(c, 191, 85, s.wide.pixels, s.wide.width,
                                                            s.wide.height, dark, {0, 0});

    // 9. The bottom band.
    c.hLine(0, bottomEdge, w - 1, light);
    c.drawRect(0, bottomEdge + 1, w - 1, h - 1, true, skin);

    // 10. Shadow above the bottom edge. The band is one colour, so each row
    // of the shadow is too: its first pixel is shaded and the rest of the
    // row takes what that pixel became.
    for (int i = 0; i < 16; ++i) {
        const int y = h - 16 + i;
        {
            ScopedOp shadow(c, OpBlendSourceAlpha, 0);
            c.putPixel(0, y, shadowColor(i));
        }
        c.hLine(1, y, w - 1, c.getPixel(0, y));
    }

    // 11. The two pictures, stamped in near-black through their brightness.
    const struct {
        const Image& image;
        int x;
        int y;
    } stamps[] = {{s.left, 55, 30}, {s.right, 575, 29}};
    for (const auto& stamp : stamps) {
        const int x1 = stamp.x + stamp.image.width;
        const int y1 = stamp.y + stamp.image.height;
        {
            ScopedOp alpha(c, OpWriteAlpha, 0);
            copyImage(c, stamp.x, stamp.y, x1, y1, stamp.image, 0, 0);
        }
        ScopedOp throughAlpha(c, OpBlendDestAlpha, 0);
        c.drawRect(stamp.x, stamp.y, x1, y1, true, ink);
    }
}

} // namespace

void drawPanelBackground(SkinCanvas& canvas, Image& image) {
    Scratch s;
    loadPicture(s.left, leftPicture, leftPictureBlock);
    loadPicture(s.right, rightPicture, rightPictureBlock);
    s.notch.create(5, 14);
    drawNotch(canvas, s.notch);
    loadTexture(s.wide, wideTexture, wideTextureBlock);
    loadTexture(s.tall, tallTexture, tallTextureBlock);
    s.tall.applyGamma(2.0);

    // The mirror and the alpha clearing work on the pixels between the
    // drawings, outside any.
    drawBandAndRelief(canvas, image, s);
    drawInsetAndTopEdge(canvas, image, s);
    mirrorTopBand(image);
    canvas.drawOn(image, [&s](Canvas& c, int w, int h) { drawPanelLower(c, w, h, s); });
}
