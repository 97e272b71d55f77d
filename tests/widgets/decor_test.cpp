// Panels, bevels and image views against their pixels worked out plainly.
#include <gtest/gtest.h>

#include "memory_surface.h"
#include "plain_pixels.h"
#include "widgets/bevel.h"
#include "widgets/image_view.h"
#include "widgets/panel.h"

namespace {

// The top byte is not zero, so even a write of the same colour with a clear top byte would show as
// a change.
constexpr std::uint32_t untouched = 0x5A010203u;

// A child that only records that it was drawn, to show that each view draws
// its children after its own pixels.
struct MarkView : View {
    explicit MarkView(const Rect* r) : View(r, nullptr, nullptr) {}
    void draw(ViewContext* ctx) override {
        // The canvas is closed again before the base class draws, so the two never have it open at
        // the same time through this method.
        ctx->canvas->beginDraw();
        ctx->canvas->putPixel(bounds.left, bounds.top, 0x00ABCDEF);
        ctx->canvas->endDraw();
        View::draw(ctx);
    }
};

// The outline depends on the fill: framed without filled leaves every checked pixel as it was. The
// right and bottom of a rectangle are exclusive, so {2, 3, 12, 10} has its last pixel at (11, 9),
// and (12, 5) and (5, 10) lie just outside.
TEST(Panel, FillsOnlyWhenFilledAndOutlinesOnlyThen) {
    struct PanelCase {
        bool filled;
        bool framed;
        std::uint32_t corner; // (2, 3), on the outline
        std::uint32_t inside; // (5, 5)
    };
    const PanelCase cases[] = {
        {false, false, untouched, untouched},
        {false, true, untouched, untouched},
        {true, false, 0x004D4D4D, 0x004D4D4D},
        {true, true, 0x00808080, 0x004D4D4D},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "filled " << c.filled << " framed " << c.framed);
        MemorySurface s(16, 16, untouched);
        const Rect r = {2, 3, 12, 10};
        Panel panel(&r);
        panel.filled = c.filled;
        panel.framed = c.framed;
        s.draw(panel);
        EXPECT_EQ(s.at(2, 3), c.corner);
        EXPECT_EQ(s.at(11, 9), c.corner);
        EXPECT_EQ(s.at(5, 5), c.inside);
        EXPECT_EQ(s.at(12, 5), untouched);
        EXPECT_EQ(s.at(5, 10), untouched);
        EXPECT_FALSE(panel.dirty);
    }
}

TEST(Panel, DrawsItsChildrenAboveItself) {
    MemorySurface s(16, 16, untouched);
    const Rect r = {2, 3, 12, 10};
    auto* panel = new Panel(&r);
    panel->filled = true;
    const Rect inner = {1, 1, 4, 4};
    panel->adoptChild(new MarkView(&inner));
    s.draw(*panel);
    // The child's (1, 1) is relative to the panel at (2, 3), which gives (3, 4). The panel's fill
    // covers that pixel too, so the mark survives only if the child is drawn later.
    EXPECT_EQ(s.at(3, 4), 0x00ABCDEFu);
    panel->release();
}

// The body by style: gradients come from the canvas's own gradientRect on
// the per-pixel chain (the primitive is checked by the canvas's tests); the
// shades are the colour scaled by 1.2 (held to 1) and 0.8.
plain::Picture plainBevel(int w, int h, const Rect& b, Color body, int style, bool sunken, bool framed, Color frame) {
    plain::Picture p(w, h, untouched);
    // Only the lighter shade can leave the range: 0xF0 is 240, and 240 * 1.2 = 288 has to be held
    // at 255. Scaling by 0.8 cannot overflow.
    const Color light = (fromColor(body) * 1.2f).clamped().toColor();
    const Color mid = fromColor(body).toColor();
    const Color dark = (fromColor(body) * 0.8f).toColor();
    auto gradient = [&](Color tl, Color tr, Color bl, Color br) {
        // This canvas works directly on the picture's pixels, so the edge and the outline below go
        // on top of the gradient. The corners passed to gradientRect are inclusive, hence the - 1.
        MemoryCanvas c(w, h, p.pixels.data());
        c.beginDraw();
        c.fastPaths = false;
        c.gradientRect(b.left, b.top, b.right - 1, b.bottom - 1, false, tl, tr, bl, br);
        c.endDraw();
    };
    if (style == 1 || style == 4) {
        gradient(light, mid, mid, dark);
    } else if (style == 2) {
        gradient(light, light, mid, mid);
    } else {
        // Style 3 and every number outside 1 to 4 get the flat body. Style 3 then gains the edge
        // below, while the unknown styles stay flat.
        p.fill(b.left, b.top, b.right - 1, b.bottom - 1, OpNone, 0, body);
    }
    if (style == 3 || style == 4) {
        plain::bevelEdge(p, b, sunken);
    }
    if (framed) {
        // Drawn last, so it covers the outer ring of the edge. The side lines leave out the first
        // and last row, which the horizontal lines already cover from corner to corner.
        p.hLine(b.left, b.top, b.right - 1, OpNone, 0, frame);
        p.vLine(b.right - 1, b.top + 1, b.bottom - 2, OpNone, 0, frame);
        p.vLine(b.left, b.top + 1, b.bottom - 2, OpNone, 0, frame);
        p.hLine(b.left, b.bottom - 1, b.right - 1, OpNone, 0, frame);
    }
    return p;
}

TEST(Bevel, EveryStyleRaisedAndSunkenMatchesThePlainDrawing) {
    const Rect sizes[] = {{3, 2, 27, 17}, {1, 1, 2, 2}, {4, 4, 6, 6}, {2, 5, 9, 8}, {0, 0, 30, 20}};
    const Color bodies[] = {0x00808080, 0x00D775A4, 0x00F0F0F0, 0x00101010};
    // Runs past both ends of the known styles to pin the flat fallback. The sizes go from a single
    // pixel, where all edges fall together, through 2 x 2 to the whole surface.
    for (int style = -1; style <= 6; ++style) {
        for (bool sunken : {false, true}) {
            for (const Rect& r : sizes) {
                for (Color body : bodies) {
                    SCOPED_TRACE(testing::Message()
                                 << "style " << style << (sunken ? " sunken" : " raised") << " rect " << r.left << ","
                                 << r.top << "," << r.right << "," << r.bottom << " body " << std::hex << body);
                    MemorySurface s(30, 20, untouched);
                    Bevel bevel(&r);
                    bevel.style = style;
                    bevel.sunken = sunken;
                    bevel.bodyColor = body;
                    // The bevel's frame colour is left at its default, so the 0x00CCCCCC given to
                    // the plain drawing checks that default too.
                    bevel.framed = style == 4;
                    s.draw(bevel);
                    const plain::Picture p = plainBevel(30, 20, r, body, style, sunken, bevel.framed, 0x00CCCCCC);
                    ASSERT_EQ(s.pixels, p.pixels);
                }
            }
        }
    }
}

// Mid grey, style 3: the outer ring gains or loses 48 on each side, the next
// rings 32 and 16; the subtracting stage leaves its bias in the top byte.
TEST(Bevel, StyleThreeRowsRaisedAndSunken) {
    struct RowCase {
        bool sunken;
        int y;
        std::uint32_t left;   // column 0
        std::uint32_t middle; // column 10
        std::uint32_t right;  // column 19
    };
    const RowCase cases[] = {
        {false, 0, 0x00B0B0B0, 0x00B0B0B0, 0x00B0B0B0}, {false, 1, 0x00B0B0B0, 0x00A0A0A0, 0x00505050},
        {false, 2, 0x00B0B0B0, 0x00909090, 0x00505050}, {false, 5, 0x00B0B0B0, 0x00808080, 0x00505050},
        {false, 7, 0x00B0B0B0, 0x00707070, 0x00505050}, {false, 9, 0x00505050, 0x00505050, 0x00505050},
        {true, 0, 0x80505050, 0x80505050, 0x80505050},  {true, 1, 0x80505050, 0x80606060, 0x80B0B0B0},
        {true, 2, 0x80505050, 0x80707070, 0x80B0B0B0},  {true, 5, 0x80505050, 0x00808080, 0x80B0B0B0},
        {true, 9, 0x80B0B0B0, 0x80B0B0B0, 0x80B0B0B0},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sunken ? "sunken" : "raised") << " row " << c.y);
        MemorySurface s(20, 10, untouched);
        const Rect r = {0, 0, 20, 10};
        Bevel bevel(&r);
        bevel.sunken = c.sunken;
        s.draw(bevel);
        EXPECT_EQ(s.at(0, c.y), c.left);
        EXPECT_EQ(s.at(10, c.y), c.middle);
        EXPECT_EQ(s.at(19, c.y), c.right);
    }
}

TEST(Bevel, ShadesOfMidGrey) {
    // 128 * 1.2 = 153.6 becomes 154 (0x9A), so the conversion rounds to the nearest value instead
    // of cutting off. Below, 128 * 0.8 = 102.4 becomes 102 (0x66).
    EXPECT_EQ((fromColor(0x00808080) * 1.2f).clamped().toColor(), 0x009A9A9Au);
    EXPECT_EQ((fromColor(0x00808080) * 0.8f).toColor(), 0x00666666u);
}

TEST(Bevel, WithoutBodyOnlyTheOutline) {
    MemorySurface s(12, 12, untouched);
    const Rect r = {1, 1, 11, 11};
    Bevel bevel(&r);
    // Switching the body off drops the shaded rings as well: (2, 2), just inside the outline,
    // would otherwise belong to the second ring of the default style.
    bevel.body = false;
    bevel.framed = true;
    s.draw(bevel);
    EXPECT_EQ(s.at(1, 1), 0x00CCCCCCu);
    EXPECT_EQ(s.at(10, 10), 0x00CCCCCCu);
    EXPECT_EQ(s.at(2, 2), untouched);
    EXPECT_EQ(s.at(5, 5), untouched);
}

// A distinct colour (with a varying alpha byte) at every image pixel.
void fillDistinct(Image& image) {
    for (int i = 0; i < image.width * image.height; ++i) {
        // The multiplier 0x00030507 is odd, so the low 24 bits differ for every index in images of
        // these sizes. From index 85 on the product also carries into the top byte. The casts keep
        // the arithmetic unsigned, where wrapping is well defined.
        image.pixels[i] =
            0x01000000u * static_cast<std::uint32_t>((i * 29) & 0xFF) + 0x00030507u * static_cast<std::uint32_t>(i);
    }
}

int wrapped(int v, int n) {
    // The remainder of a negative number is negative or zero in C++, so n is added before the
    // second one: for -5 and 40, -5 + 40 = 35.
    return ((v % n) + n) % n;
}

// A tiled view shows image pixel ((srcX + dx) mod w, (srcY + dy) mod h) at
// (left + dx, top + dy): the offset shifts the pattern, every tile after the
// first of a row or column starts at 0. Offsets outside the image are taken
// modulo its size.
TEST(ImageView, TilesCoverTheViewWithTheOffsetOnTheFirstRowAndColumn) {
    struct TileCase {
        int srcX, srcY;
    };
    // An offset of 39 leaves a first tile one pixel wide and high. Taken modulo 40, (-5, 45) is
    // (35, 5), (1000, -81) is (0, 39) and (40, 80) is (0, 0).
    const TileCase cases[] = {{30, 10}, {0, 0}, {39, 39}, {-5, 45}, {1000, -81}, {40, 80}};
    Image image(40, 40);
    fillDistinct(image);
    for (const TileCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.srcX << "," << c.srcY);
        MemorySurface s(110, 40, untouched);
        const Rect r = {4, 3, 104, 33};
        ImageView view(&r, &image);
        view.srcX = c.srcX;
        view.srcY = c.srcY;
        s.draw(view);
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 110; ++x) {
                // The surface is larger than the view on every side, so the loop also catches a
                // tile that spills over an edge.
                const bool inside = x >= 4 && x < 104 && y >= 3 && y < 33;
                const std::uint32_t expected =
                    inside ? image.pixels[wrapped(c.srcY + y - 3, 40) * 40 + wrapped(c.srcX + x - 4, 40)] : untouched;
                ASSERT_EQ(s.at(x, y), expected) << x << "," << y;
            }
        }
    }
}

// The case from the layout of the first tiles: source (30, 10) at the
// corner, 10 pixels wide and 30 high, then full tiles from left + 10.
TEST(ImageView, FirstTileIsTheRestOfTheImageFromTheOffset) {
    Image image(40, 40);
    fillDistinct(image);
    MemorySurface s(100, 30, untouched);
    const Rect r = {0, 0, 100, 30};
    ImageView view(&r, &image);
    view.srcX = 30;
    view.srcY = 10;
    s.draw(view);
    EXPECT_EQ(s.at(0, 0), image.pixels[10 * 40 + 30]);
    // The last pixel of the first tile: column 30 + 9 = 39 and row 10 + 29 = 39. The next column
    // starts again at image column 0, and so does column 50 after a full tile of 40.
    EXPECT_EQ(s.at(9, 29), image.pixels[39 * 40 + 39]);
    EXPECT_EQ(s.at(10, 0), image.pixels[10 * 40 + 0]);
    EXPECT_EQ(s.at(49, 0), image.pixels[10 * 40 + 39]);
    EXPECT_EQ(s.at(50, 0), image.pixels[10 * 40 + 0]);
}

TEST(ImageView, ASingleCopyCoversOnlyWhatTheImageHas) {
    Image image(8, 6);
    fillDistinct(image);
    MemorySurface s(20, 20, untouched);
    const Rect r = {2, 1, 18, 19};
    // Constructed without an image, the view is not tiled, and assigning one later does not change
    // that. From offset (3, 2) an 8 x 6 image has 8 - 3 = 5 columns and 6 - 2 = 4 rows left, and
    // the rest of the 16 x 18 view stays untouched.
    ImageView view(&r);
    view.image = &image;
    view.srcX = 3;
    view.srcY = 2;
    s.draw(view);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool copied = x >= 2 && x < 2 + 5 && y >= 1 && y < 1 + 4;
            ASSERT_EQ(s.at(x, y), copied ? image.pixels[(y - 1 + 2) * 8 + x - 2 + 3] : untouched) << x << "," << y;
        }
    }
}

TEST(ImageView, BlendedMixesByTheImagesAlpha) {
    // Smaller than the 10 x 7 view, so the blend is also checked across tile seams. The varying
    // alpha byte gives the pixels different mixes.
    Image image(7, 5);
    fillDistinct(image);
    const std::uint32_t beneath = 0x7F336699u;
    MemorySurface s(12, 12, beneath);
    const Rect r = {1, 2, 11, 9};
    ImageView view(&r, &image);
    view.blended = true;
    s.draw(view);
    for (int y = 2; y < 9; ++y) {
        for (int x = 1; x < 11; ++x) {
            ASSERT_EQ(s.at(x, y), *plain::stage(OpBlendSourceAlpha, 0,
                                                image.pixels[wrapped(y - 2, 5) * 7 + wrapped(x - 1, 7)], beneath))
                << x << "," << y;
        }
    }
    EXPECT_EQ(s.at(0, 0), beneath);
}

TEST(ImageView, WithoutImagePixelsOnlyTheChildrenAreDrawn) {
    Image empty;
    // Both ways of having nothing to draw: no image at all and an image without pixels. The cast
    // gives the two list entries one type, which the loop needs to deduce it.
    for (Image* image : {static_cast<Image*>(nullptr), &empty}) {
        MemorySurface s(12, 12, untouched);
        const Rect r = {0, 0, 12, 12};
        auto* view = new ImageView(&r, image);
        const Rect inner = {3, 3, 5, 5};
        view->adoptChild(new MarkView(&inner));
        s.draw(*view);
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                ASSERT_EQ(s.at(x, y), x == 3 && y == 3 ? 0x00ABCDEFu : untouched);
            }
        }
        // The view counts as drawn even though it had no pixels of its own to show.
        EXPECT_FALSE(view->dirty);
        view->release();
    }
}

TEST(ImageView, Defaults) {
    Image image(2, 2);
    const Rect r = {0, 0, 4, 4};
    ImageView with(&r, &image);
    ImageView without(&r);
    // Whether the constructor receives an image decides the initial tiling. The other defaults are
    // the same either way.
    EXPECT_TRUE(with.tiled);
    EXPECT_EQ(with.image, &image);
    EXPECT_FALSE(without.tiled);
    EXPECT_EQ(without.image, nullptr);
    for (ImageView* v : {&with, &without}) {
        EXPECT_FALSE(v->blended);
        EXPECT_EQ(v->srcX, 0);
        EXPECT_EQ(v->srcY, 0);
    }
}

} // namespace
