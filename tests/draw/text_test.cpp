// Fonts and text: measuring, the character classes, the box and its flags,
// and the two passes through the operator chain.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/font.h"
#include "draw/font_data.h"
#include "draw/text.h"

namespace {

constexpr Color backgroundColor = 0x00102030;
constexpr Color kInk = 0x00F0C040;

// A canvas over its own pixel vector, filled with backgroundColor and ready to
// draw.
struct TextCanvas {
    TextCanvas(int w, int h) : pixels(w * h, backgroundColor), canvas(w, h, pixels.data()), w(w) { canvas.beginDraw(); }
    Color at(int x, int y) const { return pixels[y * w + x]; }
    // The smallest rectangle holding every pixel that differs from the
    // background; x1 and y1 exclusive, all -1 when nothing changed.
    struct Box {
        int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
    };
    Box changed() const {
        Box b;
        for (int i = 0; i < static_cast<int>(pixels.size()); ++i) {
            if (pixels[i] == backgroundColor) {
                continue;
            }
            const int x = i % w;
            const int y = i / w;
            if (b.x0 < 0 || x < b.x0) {
                b.x0 = x;
            }
            if (b.y0 < 0) {
                b.y0 = y;
            }
            if (x + 1 > b.x1) {
                b.x1 = x + 1;
            }
            b.y1 = y + 1;
        }
        return b;
    }
    std::vector<Color> pixels;
    MemoryCanvas canvas;
    int w;
};

int chainLength(const Canvas& canvas) {
    int n = 0;
    for (const PixelOp* op = canvas.sink.head; op; op = op->next) {
        ++n;
    }
    return n;
}

TEST(FontTest, BuiltFontsHaveTheirStripsAndMetrics) {
    const struct {
        const Font* font;
        int stripWidth;
        int height;
    } cases[] = {{&defaultFont, 531, 10}, {&smallFont, 454, 9}};
    for (const auto& c : cases) {
        const Font& f = *c.font;
        EXPECT_EQ(f.image.width, c.stripWidth);
        EXPECT_EQ(f.image.height, c.height);
        EXPECT_EQ(f.top, 0);
        EXPECT_EQ(f.bottom, c.height);
        EXPECT_EQ(f.spaceWidth, 3);
        EXPECT_EQ(fontHeight(&f), c.height);
        int offset = 0;
        for (int i = 0; i < fontGlyphCount; ++i) {
            EXPECT_EQ(f.glyphOffset[i], offset) << "glyph " << i;
            offset += f.glyphWidth[i];
        }
        EXPECT_EQ(offset, c.stripWidth);
        // Coverage is all or nothing, and every glyph has ink.
        for (int i = 0; i < f.image.width * f.image.height; ++i) {
            const Color p = f.image.pixels[i];
            ASSERT_TRUE(p == 0xFFFFFFFF || p == 0) << std::hex << p;
        }
        for (int i = 0; i < fontGlyphCount; ++i) {
            bool ink = false;
            for (int y = 0; y < f.image.height; ++y) {
                for (int x = 0; x < f.glyphWidth[i]; ++x) {
                    ink |= f.image.pixels[y * f.image.width + f.glyphOffset[i] + x] != 0;
                }
            }
            EXPECT_TRUE(ink) << "glyph " << static_cast<char>(fontFirstGlyph + i);
        }
        // The ink bits the text rows read instead of the strip are the strip's.
        const FontInk* bits = inkOf(f);
        ASSERT_NE(bits, nullptr);
        for (int y = 0; y < f.image.height; ++y) {
            for (int x = 0; x < f.image.width; ++x) {
                const bool set = ((bits->rows[y][x >> 3] >> (x & 7)) & 1) != 0;
                ASSERT_EQ(set, f.image.pixels[y * f.image.width + x] != 0) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(fontHeight(nullptr), 10);
}

// The ink bits are used only with the strip they were made from: not for a
// font put together by hand, nor once a built font's strip is released or
// replaced by one of another size (one changed in place needs buildFont
// again, which nothing but the module's load does).
TEST(FontTest, InkBitsBelongToTheStripTheyWereMadeFrom) {
    Font handMade;
    handMade.image.create(8, 4);
    EXPECT_EQ(inkOf(handMade), nullptr);

    Font built;
    buildFont(built, smallFontRecord, smallFontBitmap);
    ASSERT_NE(inkOf(built), nullptr);
    built.image.create(smallFont.image.width + 1, smallFont.image.height);
    EXPECT_EQ(inkOf(built), nullptr) << "a replaced strip";

    Font tall;
    buildFont(tall, defaultFontRecord, defaultFontBitmap);
    ASSERT_NE(inkOf(tall), nullptr);
    tall.image.reset();
    EXPECT_EQ(inkOf(tall), nullptr) << "a released strip";
}

TEST(FontTest, TextWidthFollowsTheCharacterClasses) {
    const struct {
        const char* text;
        const Font* font;
        int width;
    } cases[] = {
        {"Ab c", nullptr, 8 + 6 + 3 + 6},
        {"Ab c", &smallFont, 7 + 5 + 3 + 5},
        {"", nullptr, 0},
        {"   ", nullptr, 9},
        // A tab, DEL and bytes above 127 measure as '?'.
        {"\t", nullptr, 6},
        {"\x7F", nullptr, 6},
        {"\x80\xFF", &smallFont, 10},
        {"!~", nullptr, 2 + 6},
        {"!~", &smallFont, 2 + 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textWidth(c.text, c.font), c.width) << '"' << c.text << '"';
    }
}

TEST(TextTest, CentresTheTextAndReturnsTheWidthFromItsStart) {
    TextCanvas t(130, 24);
    const int width = drawText(t.canvas, 10, 0, 110, 20, "Ab c", nullptr, TextCenterH | TextCenterV, kInk);
    EXPECT_EQ(width, 62);
    // 'A' begins at x 48, and the text's rows start at y 5.
    const TextCanvas::Box b = t.changed();
    EXPECT_EQ(b.x0, 48);
    EXPECT_EQ(b.y0, 5);
    EXPECT_LE(b.x1, 48 + 23);
    EXPECT_LE(b.y1, 15);
    // Ink carries the text colour and full coverage; background keeps its
    // colour with coverage 0.
    EXPECT_EQ(t.at(48, 5 + 7), 0xFF000000 | kInk);
    EXPECT_EQ(t.at(49, 5 + 7) & 0x00FFFFFF, backgroundColor);
}

TEST(TextTest, CentringFlagsAreWholeBytes) {
    const struct {
        std::uint32_t flags;
        int x1, y1;
        int x0, y0; // where the text starts
    } cases[] = {
        {0, 110, 20, 10, 0},
        {TextCenterH, 110, 20, 48, 0},
        {TextCenterV, 110, 20, 10, 5},
        // A byte other than 1 does not centre.
        {0x3, 110, 20, 10, 0},
        {0x200, 110, 20, 10, 0},
        // A box no larger than the text keeps its start.
        {TextCenterH | TextCenterV, 33, 10, 10, 0},
    };
    for (const auto& c : cases) {
        TextCanvas t(130, 24);
        drawText(t.canvas, 10, 0, c.x1, c.y1, "Ab c", nullptr, c.flags, kInk);
        const TextCanvas::Box b = t.changed();
        EXPECT_EQ(b.x0, c.x0) << std::hex << c.flags;
        EXPECT_EQ(b.y0, c.y0) << std::hex << c.flags;
    }
}

TEST(TextTest, GlyphsThatReachTheRightEdgeAreDropped) {
    const struct {
        int x1;
        int returned;
        int inkRight; // exclusive; 0 when nothing is drawn
    } cases[] = {
        // 'A' is 8 wide: its last column 7 must lie left of x1.
        {8, 8, 8},
        {14, 14, 8},
        // 'B' (7 wide) fits once its last column 14 is left of x1.
        {15, 15, 15},
        {7, 7, 0},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        TextCanvas t(40, 12);
        EXPECT_EQ(drawText(t.canvas, 0, 0, c.x1, 12, "AB", nullptr, 0, kInk), c.returned);
        const TextCanvas::Box b = t.changed();
        if (c.inkRight == 0) {
            EXPECT_EQ(b.x0, -1) << "x1 " << c.x1;
        } else {
            EXPECT_EQ(b.x0, 0) << "x1 " << c.x1;
            EXPECT_LE(b.x1, c.inkRight) << "x1 " << c.x1;
            EXPECT_GT(b.x1, c.inkRight - 3) << "x1 " << c.x1;
        }
    }
}

TEST(TextTest, SpacesAndFittedBoxes) {
    // A space needs its whole advance left of the edge.
    TextCanvas narrow(40, 12);
    drawText(narrow.canvas, 0, 0, 11, 12, "A b", nullptr, 0, kInk);
    EXPECT_LE(narrow.changed().x1, 8);
    TextCanvas wide(40, 12);
    drawText(wide.canvas, 0, 0, 18, 12, "A b", nullptr, 0, kInk);
    EXPECT_GT(wide.changed().x1, 11);

    // TextFitBox ignores the box's right edge and the centring.
    TextCanvas fit(60, 12);
    EXPECT_EQ(drawText(fit.canvas, 2, 1, 3, 2, "Ab c", nullptr, TextFitBox | TextCenterH, kInk), 23);
    const TextCanvas::Box b = fit.changed();
    EXPECT_EQ(b.x0, 2);
    EXPECT_GT(b.x1, 2 + 20);
    EXPECT_LE(b.y1, 1 + 10);
}

TEST(TextTest, UnprintableBytesDrawAsQuestionMarks) {
    TextCanvas expected(20, 12);
    drawText(expected.canvas, 0, 0, 20, 12, "?", &smallFont, 0, kInk);
    for (const char* text : {"\t", "\x7F", "\x80", "\xFF"}) {
        TextCanvas t(20, 12);
        drawText(t.canvas, 0, 0, 20, 12, text, &smallFont, 0, kInk);
        EXPECT_EQ(t.pixels, expected.pixels) << static_cast<int>(static_cast<unsigned char>(*text));
    }
}

TEST(TextTest, NoColorWritesOnlyTheCoverage) {
    TextCanvas coloured(30, 12);
    drawText(coloured.canvas, 0, 0, 30, 12, "Hi!", nullptr, 0, kInk);
    TextCanvas plain(30, 12);
    drawText(plain.canvas, 0, 0, 30, 12, "Hi!", nullptr, TextNoColor, kInk);
    for (int i = 0; i < static_cast<int>(plain.pixels.size()); ++i) {
        EXPECT_EQ(plain.pixels[i] & 0x00FFFFFF, backgroundColor);
        EXPECT_EQ(plain.pixels[i] >> 24, coloured.pixels[i] >> 24);
    }
    EXPECT_EQ(plain.at(0, 0), 0xFF000000 | backgroundColor);
}

TEST(TextTest, LeavesTheCallersStagesInPlace) {
    TextCanvas t(30, 12);
    t.canvas.pushOp(OpBlend, 255);
    const PixelOp* callers = t.canvas.sink.head;
    EXPECT_EQ(drawText(t.canvas, 0, 0, 30, 12, "", nullptr, 0, kInk), 0);
    EXPECT_EQ(drawText(t.canvas, 0, 0, 30, 12, nullptr, nullptr, 0, kInk), 0);
    EXPECT_EQ(t.changed().x0, -1);
    drawText(t.canvas, 0, 0, 30, 12, "ok", nullptr, 0, kInk);
    EXPECT_EQ(chainLength(t.canvas), 1);
    EXPECT_EQ(t.canvas.sink.head, callers);
}

} // namespace
