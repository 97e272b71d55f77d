// Labels and text boxes: their fields, the copy of the text, where the line
// of text goes, its shadow and gradient, the highlight and the hover tint,
// each against a plain drawing with the canvas's own text primitive.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "control_harness.h"
#include "draw/text.h"
#include "memory_surface.h"
#include "plain_pixels.h"
#include "probe_view.h"
#include "skin/skin.h"
#include "widgets/bevel.h"
#include "widgets/image_view.h"
#include "widgets/label.h"
#include "widgets/text_box.h"

namespace {

// Both the surface a control draws on and the expected picture start from this fill. Where a test
// compares whole 60 by 40 buffers, a pixel painted outside the expected area, or one left
// unpainted inside it, therefore shows up as a difference.
constexpr std::uint32_t untouched = 0x5A5A5A5Au;

// Pins the values a control has straight after construction. Look repeats several of them as its
// own defaults, and the tint tests use the highlight colour 0x99 with OpBlend and 64, so a changed
// default has to be carried over to those places too.
TEST(Label, Defaults) {
    const Rect r = {2, 3, 40, 15};
    Label label(&r, "x");
    EXPECT_EQ(label.textColor, 0x00FAFAFAu);
    EXPECT_TRUE(label.hasText);
    EXPECT_EQ(label.highlightColor, 0x00000099u);
    EXPECT_EQ(label.highlightOpKind, OpBlend);
    EXPECT_EQ(label.highlightOpParam, 64);
    EXPECT_FALSE(label.highlighted);
    EXPECT_EQ(label.hAlign, 1);
    EXPECT_EQ(label.vAlign, 1);
    EXPECT_EQ(label.textFlags, 0);
    EXPECT_TRUE(label.shadow);
    EXPECT_EQ(label.offsetX, 0);
    EXPECT_EQ(label.offsetY, 0);
    EXPECT_EQ(label.font, nullptr);
    EXPECT_EQ(label.listener, nullptr);
    EXPECT_EQ(label.steps, 0);
    ASSERT_NE(label.background, nullptr);
    EXPECT_EQ(label.background->style, 3);
    EXPECT_EQ(label.background->bodyColor, 0x00808080u);
    EXPECT_EQ(label.background->frameColor, 0x00000000u);
    EXPECT_FALSE(label.background->framed);
    // The background is a separate object with its own bounds, which have to match the rectangle
    // given to the label.
    EXPECT_EQ(label.background->bounds, r);

    TextBox box(&r, "x");
    EXPECT_EQ(box.textColor, 0x00FAFAFAu);
    EXPECT_EQ(box.hAlign, 1);
    EXPECT_EQ(box.vAlign, 1);
    EXPECT_TRUE(box.shadow);
    ASSERT_NE(box.background, nullptr);
    EXPECT_EQ(box.background->image, nullptr);
    EXPECT_FALSE(box.background->tiled);
    EXPECT_EQ(box.background->bounds, r);
}

// Overwriting the caller's buffer after the call shows whether the control kept the pointer or the
// characters. The replacement words have five letters like the first, so each strcpy fits the six
// bytes of the array.
TEST(Label, KeepsItsOwnCopyOfTheText) {
    char source[] = "first";
    const Rect r = {0, 0, 40, 12};
    Label label(&r, source);
    std::strcpy(source, "later");
    EXPECT_STREQ(label.text, "first");
    EXPECT_NE(label.text, source);

    // Cleared by hand so that the check after setText proves that this call, and not the
    // constructor, marked the label for redrawing.
    label.dirty = false;
    label.setText(source);
    EXPECT_STREQ(label.text, "later");
    EXPECT_TRUE(label.dirty);
    label.dirty = false;
    // Null means no text at all: the pointer becomes null and hasText goes false. The empty string
    // below still counts as text, a difference the highlight test relies on.
    label.setText(nullptr);
    EXPECT_EQ(label.text, nullptr);
    EXPECT_FALSE(label.hasText);
    EXPECT_TRUE(label.dirty);
    label.setText("");
    EXPECT_TRUE(label.hasText);

    TextBox box(&r, nullptr);
    EXPECT_FALSE(box.hasText);
    box.setText(source);
    std::strcpy(source, "again");
    EXPECT_STREQ(box.text, "later");
}

// Texts on either side of the length a label keeps in itself, each replaced
// by every other and by a part of itself, which the label must copy before
// it lets its old text go.
TEST(Label, KeepsTextsOfAnyLengthAndPartsOfItsOwn) {
    const std::string lengths[] = {"",
                                   "Program 127",
                                   std::string(22, 'a'),
                                   std::string(23, 'b'),
                                   std::string(24, 'c'),
                                   std::string(25, 'd'),
                                   std::string(300, 'e')};
    const Rect r = {0, 0, 40, 12};
    for (const std::string& first : lengths) {
        for (const std::string& second : lengths) {
            SCOPED_TRACE(std::to_string(first.size()) + " then " + std::to_string(second.size()));
            Label label(&r, first.c_str());
            EXPECT_EQ(label.text, first);
            label.setText(second.c_str());
            EXPECT_EQ(label.text, second);
            // Passes the label its own pointer, so source and destination are the same characters;
            // freeing or overwriting them before the copy would lose the text.
            label.setText(label.text);
            EXPECT_EQ(label.text, second);
            // With an empty text, text + 1 would point past the terminator, so that case is left
            // out. For 24 characters the call leaves the last 23, which also takes the text across
            // neighbouring lengths.
            if (!second.empty()) {
                label.setText(label.text + 1);
                EXPECT_EQ(label.text, second.substr(1));
            }
        }
    }
}

// What a label or text box at (10, 6) shows, drawn plainly: its background,
// then the text at (x, y) with the shadow rule, then the tint.
struct Look {
    int w = 15;
    int h = 12;
    const char* text = "%";
    const Font* font = nullptr;
    Color textColor = 0x00FAFAFA;
    std::uint8_t hAlign = 1;
    std::uint8_t vAlign = 1;
    std::uint8_t textFlags = 0;
    bool shadow = true;
    int offsetX = 0;
    int offsetY = 0;
};

// Label and TextBox carry the same text fields under the same names.
template <class TextControl> void applyLook(TextControl& l, const Look& k) {
    l.setText(k.text);
    l.font = k.font;
    l.textColor = k.textColor;
    l.hAlign = k.hAlign;
    l.vAlign = k.vAlign;
    l.textFlags = k.textFlags;
    l.shadow = k.shadow;
    l.offsetX = k.offsetX;
    l.offsetY = k.offsetY;
}

// The text at (x, y) in the box (10, 6)-(10 + w - 1, 6 + h - 1): the shadow
// when asked for, the coverage pass and either the plain colour or the
// gradient from the colour to half of it.
void plainText(std::vector<std::uint32_t>& pixels, const Look& k, int x, int y, bool withShadow) {
    // The canvas draws straight into the caller's vector, which must already hold 60 * 40 pixels.
    MemoryCanvas c(60, 40, pixels.data());
    c.beginDraw();
    c.fastPaths = false;
    // The last column and row inside the box, since the drawing calls take inclusive corners while
    // a Rect's right and bottom lie one past the end. A width of 15 gives 10 + 15 - 1 = 24.
    const int x1 = 10 + k.w - 1;
    const int y1 = 6 + k.h - 1;
    // The shadow goes down first so that the text covers it where they overlap. It keeps the same
    // right and bottom limits, so the extra pixel of offset cannot carry it out of the box there.
    if (withShadow) {
        drawText(c, x + 1, y + 1, x1, y1, k.text, k.font, 0, 0);
    }
    // drawText takes the flags in the bits above the low sixteen, so a textFlags of 4 is passed as
    // 0x00040000.
    drawText(c, x, y, x1, y1, k.text, k.font, static_cast<std::uint32_t>(k.textFlags) << 16, k.textColor);
    // Tests the bit, not the whole value: 4 and 6 get a gradient, 2 does not.
    if (k.textFlags & 4) {
        const Vec4 v = fromColor(k.textColor);
        // The gradient covers the line of text, cut at the box. For "Ab c", 23 wide at x = 18, it
        // ends at 18 + 23 - 1 = 40, short of the box's last column 49.
        const int x2 = std::min(x + textWidth(k.text, k.font) - 1, x1);
        const int y2 = std::min(y + fontHeight(k.font) - 1, y1);
        // Blending by the destination's alpha confines the gradient to the coverage that the
        // drawText call above left, so this has to come after it.
        c.pushOp(OpBlendDestAlpha, 0);
        // The four colours are the full one, three quarters twice and one half. A red of 0xF0
        // (240) thus goes through about 180 to about 120.
        c.gradientRect(x, y, x2, y2, false, k.textColor, (v * 0.75f).toColor(), (v * 0.75f).toColor(),
                       (v * 0.5f).toColor());
        c.popOp();
    }
    c.endDraw();
}

// Expected picture of a whole label: body, bevelled edge, then text. The caller works out the
// position and the shadow and passes them in, so the label's own placement and brightness rules
// are not reused here. A null text leaves the bare background.
std::vector<std::uint32_t> plainLabel(const Look& k, int x, int y, bool withShadow) {
    plain::Picture p(60, 40, untouched);
    const Rect b = {10, 6, 10 + k.w, 6 + k.h};
    p.fill(b.left, b.top, b.right - 1, b.bottom - 1, OpNone, 0, 0x00808080);
    plain::bevelEdge(p, b, false);
    if (k.text) {
        plainText(p.pixels, k, x, y, withShadow);
    }
    return p.pixels;
}

struct PlaceCase {
    const char* name;
    Look look;
    // Where the text starts, in surface coordinates and not relative to the label.
    int x, y;
};

// Halves truncate toward zero; only the left edge is enforced, after the
// offsets; a line that does not fit is cut by drawText at the right.
const PlaceCase placeCases[] = {
    {"centred", {}, 12, 7},
    {"top left", {.hAlign = 0, .vAlign = 0}, 10, 6},
    {"bottom right", {.hAlign = 2, .vAlign = 2}, 15, 8},
    {"right, wider than the label", {.text = "%%%", .hAlign = 2}, 10, 7},
    {"centred, wider than the label", {.text = "%%", .hAlign = 1}, 10, 7},
    {"centred, taller than the label", {.h = 7}, 12, 5},
    {"bottom, taller than the label", {.h = 7, .vAlign = 2}, 12, 3},
    {"offsets", {.hAlign = 0, .offsetX = 3, .offsetY = 2}, 13, 9},
    {"offset past the left edge", {.hAlign = 0, .offsetX = -4, .offsetY = -1}, 10, 6},
    {"offset past the right edge", {.w = 20, .text = "Ab", .hAlign = 2, .offsetX = 3}, 19, 7},
    {"centred in a wide label", {.w = 40, .text = "Ab c"}, 10 + (40 - 23) / 2, 7},
    {"small font", {.w = 40, .text = "Ab c", .font = &smallFont}, 10 + (40 - 20) / 2, 7},
};

TEST(Label, PlacesItsTextByAlignmentAndOffset) {
    for (const PlaceCase& c : placeCases) {
        SCOPED_TRACE(c.name);
        MemorySurface s(60, 40, untouched);
        const Rect r = {10, 6, 10 + c.look.w, 6 + c.look.h};
        Label label(&r, nullptr);
        applyLook(label, c.look);
        s.draw(label);
        EXPECT_EQ(s.pixels, plainLabel(c.look, c.x, c.y, true));
        // Drawing clears the mark that setText left.
        EXPECT_FALSE(label.dirty);
    }
}

// A text box shows the picture behind it (not tiled) under the same text.
TEST(TextBox, PlacesItsTextOverItsImageTheSameWay) {
    for (const PlaceCase& c : placeCases) {
        SCOPED_TRACE(c.name);
        MemorySurface s(60, 40, untouched);
        const Rect r = {10, 6, 10 + c.look.w, 6 + c.look.h};
        TextBox box(&r, nullptr);
        applyLook(box, c.look);
        box.background->image = &panelBackgroundImage;
        box.background->srcX = 200;
        box.background->srcY = 100;
        s.draw(box);
        plain::Picture p(60, 40, untouched);
        for (int y = r.top; y < r.bottom; ++y) {
            for (int x = r.left; x < r.right; ++x) {
                // The source offset belongs to the box's top left corner, and a row of the image
                // is 680 pixels. Pixel (10, 6) comes from 100 * 680 + 200 = 68200, and (11, 7)
                // from 68881.
                p.at(x, y) = panelBackgroundImage.pixels[(100 + y - r.top) * 680 + 200 + x - r.left];
            }
        }
        plainText(p.pixels, c.look, c.x, c.y, true);
        EXPECT_EQ(s.pixels, p.pixels);
    }
}

// A shadow one pixel down and right, in black, only under text whose
// brightest channel reaches one half.
TEST(Label, ShadowsOnlyLightText) {
    struct ShadowCase {
        Color colour;
        bool shadowOn;
        bool shadowed;
    };
    // The brightest channel decides, not the sum or average: 0x00008000 has a single channel at
    // 0x80 and is shadowed, while 0x007F7F7F falls one short in all three. The last row shows that
    // the switch overrides a light colour.
    const ShadowCase cases[] = {
        {0x00FFFFFF, true, true},  {0x00404040, true, false}, {0x00008000, true, true},
        {0x007F7F7F, true, false}, {0x000000FF, true, true},  {0x00FFFFFF, false, false},
    };
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.colour << (c.shadowOn ? "" : " off"));
        const Look look = {.w = 40, .text = "Ab c", .textColor = c.colour, .shadow = c.shadowOn};
        MemorySurface s(60, 40, untouched);
        const Rect r = {10, 6, 50, 18};
        Label label(&r, nullptr);
        applyLook(label, look);
        s.draw(label);
        EXPECT_EQ(s.pixels, plainLabel(look, 18, 7, c.shadowed));
        // Also compares with the opposite picture, so the test cannot pass merely because the
        // shadow makes no visible difference.
        EXPECT_NE(s.pixels, plainLabel(look, 18, 7, !c.shadowed));
    }
}

// Flag 2 checks the pass to drawText alone, 4 adds the gradient, and 6 checks that both bits work
// together. The colour's brightest channel is 0xF0, so a shadow is expected each time.
TEST(Label, TextFlagsReachDrawTextAndFourFillsAGradient) {
    for (std::uint8_t flags : {2, 4, 6}) {
        SCOPED_TRACE(testing::Message() << "flags " << int(flags));
        const Look look = {.w = 40, .text = "Ab c", .textColor = 0x00F0C080, .textFlags = flags};
        MemorySurface s(60, 40, untouched);
        const Rect r = {10, 6, 50, 18};
        Label label(&r, nullptr);
        applyLook(label, look);
        s.draw(label);
        EXPECT_EQ(s.pixels, plainLabel(look, 18, 7, true));
    }
}

// The stage and colour of the highlight over the whole drawn label.
std::vector<std::uint32_t> tinted(std::vector<std::uint32_t> pixels, const Rect& b, int kind, std::uint32_t param,
                                  Color colour) {
    plain::Picture p(60, 40);
    p.pixels = std::move(pixels);
    p.fill(b.left, b.top, b.right - 1, b.bottom - 1, kind, param, colour);
    return p.pixels;
}

TEST(Label, HighlightsWhenMarkedOrHoveredButNeverWithoutText) {
    struct HighlightCase {
        const char* name;
        const char* text;
        bool highlighted;
        bool hovered;
        int kind;
        std::uint32_t param;
        bool tint;
    };
    // Either highlighted or hovered is enough for a tint, but hasText must hold as well: the empty
    // text is tinted, the null one is not even with both set. The OpAddBiased row shows that the
    // label's own stage and parameter are used.
    const HighlightCase cases[] = {
        {"plain", "Ab c", false, false, OpBlend, 64, false},
        {"marked", "Ab c", true, false, OpBlend, 64, true},
        {"hovered", "Ab c", false, true, OpBlend, 64, true},
        {"another stage", "Ab c", true, false, OpAddBiased, 128, true},
        {"empty text", "", true, false, OpBlend, 64, true},
        {"no text", nullptr, true, true, OpBlend, 64, false},
    };
    for (const HighlightCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Look look = {.w = 40, .text = c.text};
        const Rect r = {10, 6, 50, 18};
        MemorySurface s(60, 40, untouched);
        Label label(&r, nullptr);
        applyLook(label, look);
        label.highlighted = c.highlighted;
        label.hovered = c.hovered;
        label.highlightOpKind = static_cast<PixelOpKind>(c.kind);
        label.highlightOpParam = static_cast<std::int32_t>(c.param);
        s.draw(label);
        std::vector<std::uint32_t> expected = plainLabel(look, 18, 7, true);
        if (c.tint) {
            expected = tinted(expected, r, c.kind, c.param, 0x00000099);
        }
        EXPECT_EQ(s.pixels, expected);
    }
}

TEST(TextBox, TintsItselfOnlyWhileHovered) {
    for (bool hovered : {false, true}) {
        const Look look = {.w = 40, .text = "Ab c"};
        const Rect r = {10, 6, 50, 18};
        MemorySurface s(60, 40, untouched);
        TextBox box(&r, nullptr);
        applyLook(box, look);
        box.hovered = hovered;
        s.draw(box);
        // Without an image the box paints nothing behind its text, so the expected picture is the
        // text laid directly on the fill, with no body or bevel.
        std::vector<std::uint32_t> expected(60 * 40, untouched);
        plainText(expected, look, 18, 7, true);
        if (hovered) {
            // The text box tints with 0xC0, not with the label's 0x99.
            expected = tinted(expected, r, OpBlend, 64, 0x000000C0);
        }
        EXPECT_EQ(s.pixels, expected) << (hovered ? "hovered" : "not hovered");
    }
}

// An item of a popup list: tinted while the pointer is over it, cleared by
// the next move outside, which still reaches it as the tracked child.
TEST(Label, APopupItemFollowsThePointerWithItsTint) {
    PanelHarness panel;
    const Rect r = {10, 6, 50, 18};
    auto* item = new Label(&r, "Ab c");
    item->hoverTracking = true;
    // The item is handed over as a raw pointer and is not deleted here; the test goes on using it
    // while the panel exists.
    panel.root->adoptChild(item);
    panel.repaint();
    const Look look = {.w = 40, .text = "Ab c"};
    // Cut down to the item's 40 by 12 pixels, because the panel around it is not part of the
    // expected picture.
    const std::vector<std::uint32_t> plainItem = plain::crop(plainLabel(look, 18, 7, true), 60, 10, 6, 40, 12);
    const std::vector<std::uint32_t> tintedItem =
        plain::crop(tinted(plainLabel(look, 18, 7, true), r, OpBlend, 64, 0x00000099), 60, 10, 6, 40, 12);
    struct MoveCase {
        int x, y;
        bool hovered;
    };
    // Order matters, as each move starts from the state the last one left: enter, stay, leave,
    // enter again, leave for a distant point. The hit test counts the right and bottom edges as
    // inside, so (50, 18) hovers although drawing stops at column 49 and row 17; (51, 18) is the
    // first point outside.
    const MoveCase moves[] = {{20, 10, true}, {50, 18, true}, {51, 18, false}, {30, 12, true}, {150, 100, false}};
    for (const MoveCase& m : moves) {
        SCOPED_TRACE(testing::Message() << m.x << "," << m.y);
        PointPayload pt = {m.x, m.y};
        panel.window->inject(EvMouseMove, &pt);
        // The state changes with the event itself; the repaint that follows is what brings it to
        // the screen.
        EXPECT_EQ(item->hovered, m.hovered);
        panel.repaint();
        EXPECT_EQ(plain::crop(panel.screen(), 200, 10, 6, 40, 12), m.hovered ? tintedItem : plainItem);
    }
}

} // namespace
