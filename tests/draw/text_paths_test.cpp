// drawText against its two passes through the per-pixel chain
// (drawTextInPasses on a canvas with the run loops off), over random texts of
// every byte value, positions partly off the canvas, boxes, flags, colours,
// stages pushed by the caller, the two fonts and odd fonts made up here, on
// top-down and bottom-up canvases. drawTextRows, the one-sweep path drawText
// takes where it can, is also called on its own: where it declines it must
// have drawn nothing, and it must take the panel's ordinary case from bits.
// The built-in fonts' bits come from their ink bits (FontInk), the made-up
// fonts' from their strips' pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "draw/font.h"
#include "draw/pixel_op_kinds.h"
#include "draw/text.h"
#include "draw/text_placement.h"
#include "draw/text_rows.h"

namespace {

// A font of random metrics: strips taller or shorter than the font, glyphs of
// no width or reaching out of the strip, coverage of any value, spaces of no
// width or wide ones.
std::unique_ptr<Font> randomFont(Rng& r) {
    auto font = std::make_unique<Font>();
    const int stripW = r.range(1, 160);
    const int stripH = r.range(1, 14);
    font->image.create(stripW, stripH);
    const bool grey = r.below(2) == 0;
    for (int i = 0; i < stripW * stripH; ++i) {
        const std::uint32_t low = r.next() & 0x00FFFFFFu;
        const std::uint32_t top = grey ? r.next() & 0xFFu : (r.below(3) == 0 ? 0xFFu : 0u);
        font->image.pixels[i] = (top << 24) | low;
    }
    const bool outside = r.below(4) == 0;
    for (int i = 0; i < fontGlyphCount; ++i) {
        font->glyphWidth[i] = static_cast<std::uint8_t>(r.below(6) == 0 ? 0 : r.range(1, 12));
        const int room = std::max(1, stripW - font->glyphWidth[i] + 1);
        int offset = r.below(room);
        if (outside && r.below(8) == 0) {
            offset = r.below(2) == 0 ? -r.range(1, 5) : stripW - r.below(3);
        }
        font->glyphOffset[i] = static_cast<std::int16_t>(offset);
    }
    const int spaces[] = {0, 1, 3, 5, 40};
    font->spaceWidth = spaces[r.below(5)];
    font->top = r.below(3);
    font->bottom = font->top + stripH + r.range(-2, 1);
    return font;
}

std::string randomText(Rng& r) {
    const int style = r.below(4);
    const int length = r.below(10) == 0 ? r.range(0, 320) : r.range(0, 24);
    std::string text;
    for (int i = 0; i < length; ++i) {
        int c;
        switch (style) {
        case 0: // every byte but the terminator
            c = r.range(1, 255);
            break;
        case 1: // words
            c = r.below(5) == 0 ? ' ' : r.range('a', 'z');
            break;
        case 2: // mostly spaces
            c = r.below(2) == 0 ? ' ' : r.range(32, 126);
            break;
        default:
            c = r.range(32, 126);
            break;
        }
        text.push_back(static_cast<char>(c));
    }
    return text;
}

std::uint32_t randomFlags(Rng& r) {
    const std::uint32_t centreH[] = {0, 1, 2};
    const std::uint32_t centreV[] = {0, 1, 3};
    std::uint32_t flags = centreH[r.below(3)] | (centreV[r.below(3)] << 8);
    if (r.below(4) == 0) {
        flags |= TextFitBox;
    }
    if (r.below(4) == 0) {
        flags |= TextNoColor;
    }
    if (r.below(5) == 0) {
        flags |= r.next() & 0xFFF90000u; // bits no flag uses
    }
    return flags;
}

std::uint32_t randomPixel(Rng& r) {
    const std::uint32_t p = r.next() ^ (r.next() << 16);
    switch (r.below(4)) {
    case 0:
        return p & 0x00FFFFFFu;
    case 1:
        return p | 0xFF000000u;
    default:
        return p;
    }
}

struct Stage {
    int kind;
    std::uint32_t param;
};

std::vector<Stage> randomStages(Rng& r) {
    std::vector<Stage> stages;
    const int count = r.below(2) == 0 ? 0 : (r.below(6) == 0 ? 2 : 1);
    for (int i = 0; i < count; ++i) {
        const int kind = pixel_ops::allKinds[r.below(std::size(pixel_ops::allKinds))];
        std::uint32_t param = r.next();
        if (kind == OpChecker) {
            param = static_cast<std::uint32_t>(r.below(4)) | (param & 0xFFFF00u);
        }
        stages.push_back({kind, param});
    }
    return stages;
}

struct Call {
    int x0, y0, x1, y1;
    std::string text;
    std::uint32_t flags;
    Color colour;
};

int chainLength(const Canvas& canvas) {
    int n = 0;
    for (const PixelOp* op = canvas.sink.head; op; op = op->next) {
        ++n;
    }
    return n;
}

std::string describe(const Call& c, const std::vector<Stage>& stages, const char* font) {
    std::ostringstream out;
    out << "box " << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1 << " flags " << std::hex << c.flags
        << " colour " << c.colour << std::dec << " font " << font << " text of " << c.text.size() << " bytes:";
    for (unsigned char ch : c.text.substr(0, 40)) {
        out << ' ' << static_cast<int>(ch);
    }
    for (const Stage& s : stages) {
        out << " stage " << s.kind << "/" << std::hex << s.param << std::dec;
    }
    return out.str();
}

TEST(TextPaths, DrawTextEqualsItsPassesThroughTheChain) {
    int rowsTaken = 0;
    int inkTaken = 0;
    int inkFromMadeUpFonts = 0;
    int coverageTaken = 0;
    int plainCases = 0;
    int failures = 0;
    for (std::uint64_t seed = 1; seed <= 4000 && failures < 5; ++seed) {
        Rng r(seed);
        const bool wide = r.below(40) == 0;
        const int canvasW = wide ? r.range(1000, 1300) : r.range(1, 120);
        const int canvasH = r.range(1, 30);
        std::unique_ptr<Font> odd;
        const Font* font;
        const char* fontName;
        switch (r.below(5)) {
        case 0:
        case 1:
            font = &defaultFont;
            fontName = "default";
            break;
        case 2:
        case 3:
            font = &smallFont;
            fontName = "small";
            break;
        default:
            odd = randomFont(r);
            font = odd.get();
            fontName = "made up";
            break;
        }
        std::vector<std::uint32_t> initial(static_cast<std::size_t>(canvasW) * canvasH);
        for (std::uint32_t& p : initial) {
            p = randomPixel(r);
        }
        Call c;
        c.text = randomText(r);
        c.x0 = r.range(-40, canvasW + 4);
        c.y0 = r.range(-14, canvasH + 2);
        c.x1 = c.x0 + (r.below(8) == 0 ? r.range(1000, 3000) : r.range(-4, 160));
        c.y1 = c.y0 + r.range(-3, 20);
        c.flags = randomFlags(r);
        c.colour = randomPixel(r);
        const std::vector<Stage> stages = randomStages(r);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + describe(c, stages, fontName));

        GuardedCanvas fast(canvasW, canvasH);
        GuardedCanvas rows(canvasW, canvasH);
        GuardedCanvas reference(canvasW, canvasH);
        BottomUpCanvas bottomUp(canvasW, canvasH, initial);
        BottomUpCanvas bottomUpReference(canvasW, canvasH, initial);
        bottomUp.beginDraw();
        bottomUpReference.beginDraw();
        for (GuardedCanvas* g : {&fast, &rows, &reference}) {
            std::copy(initial.begin(), initial.end(), g->data());
        }
        reference.canvas.fastPaths = false;
        bottomUpReference.fastPaths = false;
        Canvas* all[] = {&fast.canvas, &rows.canvas, &reference.canvas, &bottomUp, &bottomUpReference};
        for (Canvas* canvas : all) {
            for (const Stage& s : stages) {
                canvas->pushOp(s.kind, s.param);
            }
        }

        const char* text = c.text.c_str();
        const int want = drawTextInPasses(reference.canvas, c.x0, c.y0, c.x1, c.y1, text, font, c.flags, c.colour);
        drawTextInPasses(bottomUpReference, c.x0, c.y0, c.x1, c.y1, text, font, c.flags, c.colour);
        EXPECT_EQ(drawText(fast.canvas, c.x0, c.y0, c.x1, c.y1, text, font, c.flags, c.colour), want);
        EXPECT_EQ(drawText(bottomUp, c.x0, c.y0, c.x1, c.y1, text, font, c.flags, c.colour), want);
        TextRowsWay way = RowsDeclined;
        if (!c.text.empty()) {
            const TextPlacement at = placeText(c.x0, c.y0, c.x1, c.y1, text, *font, c.flags);
            way = drawTextRows(rows.canvas, at, text, *font, c.flags, c.colour);
            if (way == RowsDeclined) {
                EXPECT_EQ(rows.pixels(), initial) << "declined, yet drew";
            }
        }
        const bool taken = way != RowsDeclined;
        // The panel's case: a built-in font, no stage, a caption's length.
        if (font == &defaultFont || font == &smallFont) {
            if (stages.empty() && !c.text.empty() && c.text.size() <= 24) {
                ++plainCases;
                // Their strips hold only full and no coverage.
                EXPECT_EQ(way, RowsFromInk) << "the rows path did not take the ordinary case";
            }
        }
        rowsTaken += taken;
        inkTaken += way == RowsFromInk;
        inkFromMadeUpFonts += way == RowsFromInk && odd;
        coverageTaken += way == RowsFromCoverage;

        EXPECT_TRUE(fast.guardsIntact());
        EXPECT_TRUE(rows.guardsIntact());
        EXPECT_TRUE(bottomUp.guardsIntact());
        for (Canvas* canvas : all) {
            EXPECT_EQ(chainLength(*canvas), static_cast<int>(stages.size()));
        }
        int differing = 0;
        for (int y = 0; y < canvasH; ++y) {
            for (int x = 0; x < canvasW; ++x) {
                const std::uint32_t expected = reference.at(x, y);
                const std::uint32_t fromRows = taken ? rows.at(x, y) : expected;
                if (fast.at(x, y) != expected || fromRows != expected ||
                    *bottomUp.address(x, y) != *bottomUpReference.address(x, y) ||
                    *bottomUpReference.address(x, y) != expected) {
                    if (++differing <= 3) {
                        ADD_FAILURE() << "pixel " << x << "," << y << std::hex << ": passes " << expected
                                      << " drawText " << fast.at(x, y) << " rows " << fromRows << " bottom-up "
                                      << *bottomUp.address(x, y) << " of " << *bottomUpReference.address(x, y);
                    }
                }
            }
        }
        failures += differing != 0;
    }
    // Without these the comparison would be of the passes with themselves.
    EXPECT_GT(plainCases, 1000);
    EXPECT_GT(rowsTaken, 1500);
    // Both ways of the rows path, the bits also from made-up strips.
    EXPECT_GT(inkTaken, 1500);
    EXPECT_GT(inkFromMadeUpFonts, 100);
    EXPECT_GT(coverageTaken, 20);
}

// drawTextWithShadow against the shadow's passes and then the text's, over
// random calls: the shadow and the text clipped differently by the box and
// the canvas, flags only the text has, stages, the fonts with ink bits and
// made-up ones without. drawTextRowsWithShadow on its own must draw nothing
// where it declines, and take the labels' case: a short text whose box and
// shadow lie inside the canvas.
TEST(TextPaths, ShadowAndTextEqualTheirPassesThroughTheChain) {
    int pairsTaken = 0;
    int labelCases = 0;
    int failures = 0;
    for (std::uint64_t seed = 1; seed <= 6000 && failures < 5; ++seed) {
        Rng r(seed * 7919);
        const int canvasW = r.below(40) == 0 ? r.range(1000, 1300) : r.range(1, 120);
        const int canvasH = r.range(1, 30);
        std::unique_ptr<Font> odd;
        const Font* font = r.below(2) == 0 ? &defaultFont : &smallFont;
        const char* fontName = font == &defaultFont ? "default" : "small";
        if (r.below(6) == 0) {
            odd = randomFont(r);
            font = odd.get();
            fontName = "made up";
        }
        std::vector<std::uint32_t> initial(static_cast<std::size_t>(canvasW) * canvasH);
        for (std::uint32_t& p : initial) {
            p = randomPixel(r);
        }
        Call c;
        c.text = randomText(r);
        // Half the boxes a label's: inside the canvas, a row taller than the
        // font and wider than the text and its shadow, and no fitted box.
        const bool labelLike = r.below(2) == 0;
        c.x0 = labelLike ? r.range(0, canvasW / 2) : r.range(-40, canvasW + 4);
        c.y0 = labelLike ? r.range(0, canvasH / 2) : r.range(-14, canvasH + 2);
        c.x1 = labelLike ? c.x0 + textWidth(c.text.c_str(), font) + r.range(2, 30)
                         : c.x0 + (r.below(8) == 0 ? r.range(1000, 3000) : r.range(-4, 160));
        c.y1 = labelLike ? c.y0 + fontHeight(font) + r.range(1, 6) : c.y0 + r.range(-3, 20);
        c.flags = labelLike ? (r.next() & (TextNoColor | 0x10000u)) : randomFlags(r);
        c.colour = randomPixel(r);
        const std::vector<Stage> stages = r.below(5) == 0 ? randomStages(r) : std::vector<Stage>{};
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + describe(c, stages, fontName));

        GuardedCanvas fast(canvasW, canvasH);
        GuardedCanvas pair(canvasW, canvasH);
        GuardedCanvas reference(canvasW, canvasH);
        for (GuardedCanvas* g : {&fast, &pair, &reference}) {
            std::copy(initial.begin(), initial.end(), g->data());
        }
        reference.canvas.fastPaths = false;
        for (Canvas* canvas : {&fast.canvas, &pair.canvas, &reference.canvas}) {
            for (const Stage& s : stages) {
                canvas->pushOp(s.kind, s.param);
            }
        }
        const char* text = c.text.c_str();
        drawTextInPasses(reference.canvas, c.x0 + 1, c.y0 + 1, c.x1, c.y1, text, font, 0, 0);
        const int want = drawTextInPasses(reference.canvas, c.x0, c.y0, c.x1, c.y1, text, font, c.flags, c.colour);
        EXPECT_EQ(drawTextWithShadow(fast.canvas, c.x0, c.y0, c.x1, c.y1, text, font, c.flags, c.colour), want);
        TextRowsWay way = RowsDeclined;
        if (!c.text.empty()) {
            const TextPlacement shadowAt = placeText(c.x0 + 1, c.y0 + 1, c.x1, c.y1, text, *font, 0);
            const TextPlacement at = placeText(c.x0, c.y0, c.x1, c.y1, text, *font, c.flags);
            way = drawTextRowsWithShadow(pair.canvas, shadowAt, at, text, *font, c.flags, c.colour);
            if (way == RowsDeclined) {
                EXPECT_EQ(pair.pixels(), initial) << "declined, yet drew";
            }
        }
        pairsTaken += way != RowsDeclined;
        const bool inside = c.x1 + 1 < canvasW && c.y0 + fontHeight(font) + 1 < canvasH;
        if (labelLike && inside && !odd && stages.empty() && !c.text.empty() && c.text.size() <= 24) {
            ++labelCases;
            EXPECT_EQ(way, RowsFromInk) << "the shadow's way did not take a label's case";
        }
        EXPECT_TRUE(fast.guardsIntact());
        EXPECT_TRUE(pair.guardsIntact());
        int differing = 0;
        for (int y = 0; y < canvasH; ++y) {
            for (int x = 0; x < canvasW; ++x) {
                const std::uint32_t expected = reference.at(x, y);
                const std::uint32_t fromPair = way != RowsDeclined ? pair.at(x, y) : expected;
                if (fast.at(x, y) != expected || fromPair != expected) {
                    if (++differing <= 3) {
                        ADD_FAILURE() << "pixel " << x << "," << y << std::hex << ": passes " << expected
                                      << " drawTextWithShadow " << fast.at(x, y) << " pair " << fromPair;
                    }
                }
            }
        }
        failures += differing != 0;
    }
    EXPECT_GT(labelCases, 200);
    EXPECT_GT(pairsTaken, 350);
}

// A strip of binary glyphs with gaps of grey pixels between them, one grey
// glyph, and glyphs of every width up to twelve, the last one ('~') at the
// strip's end: a text reading only binary glyphs is drawn from bits though
// the eight-pixel reads reach into the gaps, one reading the grey glyph
// through the coverage buffer, and both as the passes draw them, at
// placements that cut the strip's rows and put glyphs across the bits'
// 64-column words.
TEST(TextPaths, BitsAreTakenOnlyFromFullOrNoCoverage) {
    Rng r(7);
    Font font;
    // Glyph g is 1 + g % 12 wide, followed by two grey columns but for the
    // last glyph, which ends the strip.
    const int gap = 2;
    int stripW = 0;
    for (int g = 0; g < fontGlyphCount; ++g) {
        font.glyphWidth[g] = static_cast<std::uint8_t>(1 + g % 12);
        font.glyphOffset[g] = static_cast<std::int16_t>(stripW);
        stripW += font.glyphWidth[g] + (g + 1 < fontGlyphCount ? gap : 0);
    }
    font.image.create(stripW, 9);
    for (int i = 0; i < stripW * 9; ++i) {
        font.image.pixels[i] = (r.below(2) == 0 ? 0xFF000000u : 0) | (r.next() & 0x00FFFFFFu);
    }
    for (int g = 0; g + 1 < fontGlyphCount; ++g) {
        for (int y = 0; y < 9; ++y) {
            for (int k = 0; k < gap; ++k) {
                font.image.pixels[y * stripW + font.glyphOffset[g] + font.glyphWidth[g] + k] = 0x80FFFFFFu;
            }
        }
    }
    font.spaceWidth = 3;
    font.bottom = 9;
    // One grey pixel, in the last row and column of 'A'.
    const int a = 'A' - fontFirstGlyph;
    font.image.pixels[8 * stripW + font.glyphOffset[a] + font.glyphWidth[a] - 1] = 0x7F000000u;

    const char* const texts[] = {"abc de", "%&'()*+,-./", "x~x", "ab A", "A", "~zyx~ ~"};
    std::vector<std::uint32_t> initial(100 * 12);
    for (std::uint32_t& p : initial) {
        p = randomPixel(r);
    }
    int greyRead = 0;
    for (const std::string text : texts) {
        const std::size_t grey = text.find('A');
        for (int x0 : {-9, -1, 0, 3, 30, 57, 62, 63}) {
            for (int y0 : {-3, -1, 0, 2, 3, 4}) {
                SCOPED_TRACE(text + " at " + std::to_string(x0) + "," + std::to_string(y0));
                // Whether the grey pixel lands on the canvas.
                const bool readsGrey = grey != std::string::npos && y0 + 8 <= 11 &&
                                       x0 + textWidth(text.substr(0, grey + 1).c_str(), &font) - 1 >= 0;
                greyRead += readsGrey;
                GuardedCanvas rows(100, 12);
                GuardedCanvas reference(100, 12);
                std::copy(initial.begin(), initial.end(), rows.data());
                std::copy(initial.begin(), initial.end(), reference.data());
                reference.canvas.fastPaths = false;
                const TextPlacement at = placeText(x0, y0, 99, y0 + 11, text.c_str(), font, 0);
                EXPECT_EQ(drawTextRows(rows.canvas, at, text.c_str(), font, 0, 0x00C0FFEE),
                          readsGrey ? RowsFromCoverage : RowsFromInk);
                drawTextInPasses(reference.canvas, x0, y0, 99, y0 + 11, text.c_str(), &font, 0, 0x00C0FFEE);
                EXPECT_EQ(rows.pixels(), reference.pixels());
                EXPECT_TRUE(rows.guardsIntact());
            }
        }
    }
    EXPECT_GT(greyRead, 20);
}

// Long texts whose rows end on either side of the 1024 columns the rows path
// takes, at starts across a word of bits: the shadow's way, then the shadow
// and the text as a label draws them.
TEST(TextPaths, TextsAsWideAsTheRowsPathTakes) {
    Rng r(11);
    std::string words;
    while (textWidth(words.c_str(), &smallFont) < 1100) {
        words += r.below(4) == 0 ? ' ' : static_cast<char>(r.range('!', '~'));
    }
    const int w = 1100;
    const int h = 12;
    std::vector<std::uint32_t> initial(static_cast<std::size_t>(w) * h);
    for (std::uint32_t& p : initial) {
        p = randomPixel(r);
    }
    for (const int width : {1000, 1023, 1024, 1025, 1040}) {
        // A prefix of the words made up to the width with glyphs two and
        // three columns wide.
        std::string text = words;
        while (textWidth(text.c_str(), &smallFont) > width - 4) {
            text.pop_back();
        }
        for (int rest = width - textWidth(text.c_str(), &smallFont); rest > 0;) {
            text += rest == 3 || rest == 5 ? '(' : '!';
            rest -= rest == 3 || rest == 5 ? 3 : 2;
        }
        ASSERT_EQ(textWidth(text.c_str(), &smallFont), width);
        for (int x0 = 0; x0 < 64; x0 += 7) {
            SCOPED_TRACE("width " + std::to_string(width) + " at " + std::to_string(x0));
            GuardedCanvas fast(w, h);
            GuardedCanvas reference(w, h);
            std::copy(initial.begin(), initial.end(), fast.data());
            std::copy(initial.begin(), initial.end(), reference.data());
            reference.canvas.fastPaths = false;
            const TextPlacement at = placeText(x0 + 1, 2, w + 50, 11, text.c_str(), smallFont, 0);
            const bool fits = width <= 1024;
            EXPECT_EQ(drawTextRows(fast.canvas, at, text.c_str(), smallFont, 0, 0), fits ? RowsFromInk : RowsDeclined);
            if (!fits) {
                drawText(fast.canvas, x0 + 1, 2, w + 50, 11, text.c_str(), &smallFont, 0, 0);
            }
            drawText(fast.canvas, x0, 1, w + 50, 11, text.c_str(), &smallFont, 0, 0x00929292);
            drawTextInPasses(reference.canvas, x0 + 1, 2, w + 50, 11, text.c_str(), &smallFont, 0, 0);
            drawTextInPasses(reference.canvas, x0, 1, w + 50, 11, text.c_str(), &smallFont, 0, 0x00929292);
            EXPECT_EQ(fast.pixels(), reference.pixels());
        }
    }
}

// Boxes whose edges lie far out, on either side of where the rows path lays
// a text out in a pointer's width instead of 64 bits (which a 32-bit build
// does only for edges within 2^29 of the origin): the same pixels as the
// passes, the text visible or not.
TEST(TextPaths, BoxesReachingFarOut) {
    constexpr int limit = 1 << 29;
    const int edges[] = {limit - 1, limit, limit + 1, 2147483647};
    Rng r(5);
    std::vector<std::uint32_t> initial(90 * 14);
    for (std::uint32_t& p : initial) {
        p = randomPixel(r);
    }
    const Font* fonts[] = {&defaultFont, &smallFont};
    for (const Font* font : fonts) {
        for (const int edge : edges) {
            // x0, x1: the right edge far out, the start far out to the right
            // (with room for the pen, which the passes move in ints), and the
            // start far out to the left with the text's end on the canvas or
            // not, only while the box's width, which drawText returns, is an
            // int.
            const bool leftToo = edge <= limit + 1;
            const int boxes[][2] = {{3, edge}, {edge - 1000, edge}, {-edge, 40}, {-edge, edge}};
            for (const auto& box : leftToo ? std::span(boxes) : std::span(boxes).first(2)) {
                SCOPED_TRACE("box " + std::to_string(box[0]) + " - " + std::to_string(box[1]));
                GuardedCanvas fast(90, 14);
                GuardedCanvas reference(90, 14);
                std::copy(initial.begin(), initial.end(), fast.data());
                std::copy(initial.begin(), initial.end(), reference.data());
                reference.canvas.fastPaths = false;
                const char* text = "far out  edges";
                EXPECT_EQ(drawText(fast.canvas, box[0], 2, box[1], 13, text, font, 0, 0x00C0FFEE),
                          drawTextInPasses(reference.canvas, box[0], 2, box[1], 13, text, font, 0, 0x00C0FFEE));
                EXPECT_EQ(fast.pixels(), reference.pixels());
                EXPECT_TRUE(fast.guardsIntact());
            }
        }
    }
}

// The panel's captions, each drawn as a label draws it (the shadow one pixel
// down and right, clipped by the box's bottom row, then the text), over a
// background whose top bytes are not clear.
TEST(TextPaths, CaptionsAsLabelsDrawThem) {
    const char* captions[] = {"waveform",  "oscillator mod", "detune env.A", "12.5 %",     "filter ",
                              " keytrack", "a  b",           "~|}{",         "inp.freq.B", "\x7F\x80\x01\xFF"};
    const Font* fonts[] = {&defaultFont, &smallFont};
    Rng r(99);
    std::vector<std::uint32_t> initial(120 * 16);
    for (std::uint32_t& p : initial) {
        p = randomPixel(r);
    }
    for (const Font* font : fonts) {
        for (const char* caption : captions) {
            for (int dx : {-7, 0, 30}) {
                SCOPED_TRACE(std::string(caption) + " at " + std::to_string(dx));
                GuardedCanvas fast(120, 16);
                GuardedCanvas reference(120, 16);
                std::copy(initial.begin(), initial.end(), fast.data());
                std::copy(initial.begin(), initial.end(), reference.data());
                reference.canvas.fastPaths = false;
                const int x = dx;
                const int y = 2;
                const int right = dx + 81;
                const int bottom = 13; // the box's last row
                drawText(fast.canvas, x + 1, y + 1, right, bottom, caption, font, 0, 0);
                drawText(fast.canvas, x, y, right, bottom, caption, font, 0, 0x00929292);
                drawTextInPasses(reference.canvas, x + 1, y + 1, right, bottom, caption, font, 0, 0);
                drawTextInPasses(reference.canvas, x, y, right, bottom, caption, font, 0, 0x00929292);
                EXPECT_EQ(fast.pixels(), reference.pixels());
                EXPECT_TRUE(fast.guardsIntact());
            }
        }
    }
}

// A strip or a text that lies in the canvas's own pixels is read as the
// passes read it, while they change: the strip just below the text's first
// row, so that each glyph reads rows the glyphs before it have written; the
// text from the canvas's first bytes, whose top bytes the coverage pass
// rewrites before they are read.
TEST(TextPaths, AStripOrTextInTheCanvasIsReadAsThePassesReadIt) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        Rng r(seed * 131);
        const int w = 64;
        const int h = 24;
        std::vector<std::uint32_t> initial(w * h);
        for (std::uint32_t& p : initial) {
            p = randomPixel(r) | 0x01010101u; // no zero byte ends the text early
        }
        const bool textInside = r.below(2) == 0;
        const int x0 = r.range(-4, 20);
        const int y0 = r.range(-2, 10);
        const int stripAt = std::max(0, (y0 + r.range(0, 2)) * w + x0 + r.range(-3, 3));
        const std::uint32_t colour = randomPixel(r);
        SCOPED_TRACE("seed " + std::to_string(seed) + (textInside ? " text" : " strip"));
        GuardedCanvas fast(w, h);
        GuardedCanvas reference(w, h);
        std::copy(initial.begin(), initial.end(), fast.data());
        std::copy(initial.begin(), initial.end(), reference.data());
        reference.canvas.fastPaths = false;
        for (GuardedCanvas* g : {&fast, &reference}) {
            // Every glyph starts at the strip's first column.
            Font font;
            font.image.pixels = g->data() + stripAt;
            font.image.width = w;
            font.image.height = 10;
            for (int i = 0; i < fontGlyphCount; ++i) {
                font.glyphWidth[i] = static_cast<std::uint8_t>(3 + i % 5);
            }
            font.spaceWidth = 3;
            font.bottom = 10;
            const Font* used = textInside ? &defaultFont : &font;
            // The text ends at a zero byte put in row 3.
            if (textInside) {
                g->data()[3 * w + 5] &= 0xFFFF00FFu;
            }
            const char* text = textInside ? reinterpret_cast<const char*>(g->data()) : "strip in the canvas";
            if (g == &fast) {
                drawText(g->canvas, x0, y0, x0 + 300, y0 + 12, text, used, 0, colour);
            } else {
                drawTextInPasses(g->canvas, x0, y0, x0 + 300, y0 + 12, text, used, 0, colour);
            }
            font.image.pixels = nullptr; // borrowed
        }
        EXPECT_EQ(fast.pixels(), reference.pixels());
    }
}

} // namespace
