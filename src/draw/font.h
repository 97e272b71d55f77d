// Bitmap fonts: a horizontal strip of glyph images, white ink whose top byte
// is the coverage, plus the width and strip column of every glyph.
#pragma once

#include <cstdint>

#include "pixels/image.h"

// Glyphs exist for the printable characters '!' (33) to '~' (126).
constexpr int fontFirstGlyph = 33;
constexpr int fontGlyphCount = 94;

// A strip's ink as a bit per column, row by row (bit k of a row's bytes read
// little-endian being column k), which the text rows path reads instead of
// the strip's pixels. Made by buildFont for a strip of only full and no
// coverage that fits, and used only while the font's strip still has the
// pixels, width and height it was made from. Only buildFont (at the
// module's load) and releaseFont (at its unload) change the built-in fonts;
// a strip changed in place, or made again at the same size, would need
// buildFont again.
struct FontInk {
    static constexpr int maxRows = 16;
    static constexpr int maxColumns = 1024;
    // Glyphs up to this wide, so that a glyph's row is one 32-bit read.
    static constexpr int maxGlyphWidth = 24;
    // Room for a 32-bit read at any column's byte.
    static constexpr int rowBytes = maxColumns / 8 + 4;

    const Color* madeFrom = nullptr; // null: no ink
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t rows[maxRows][rowBytes] = {};
};

struct Font {
    Image image;
    std::int16_t glyphOffset[fontGlyphCount] = {};
    std::uint8_t glyphWidth[fontGlyphCount] = {};
    std::int32_t spaceWidth = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
    FontInk ink;
};

// Fills font from its widths record and its 1-bit glyph bitmap; ink becomes
// 0xFFFFFFFF and background 0x00000000. Also makes the font's ink bits.
void buildFont(Font& font, const std::uint8_t* record, const void* bmp);

// The font's ink bits if they are those of its strip as it is, else null.
const FontInk* inkOf(const Font& font);

// bottom - top; a null font means defaultFont.
int fontHeight(const Font* font);
// The sum of the advances of text's characters; a null font means defaultFont.
int textWidth(const char* text, const Font* font);

// The glyph index (0..93) a byte is drawn with, or -1 for a space: bytes
// outside '!'..'~' other than the space are drawn as '?'. Inline, as the text
// loops call it for every character.
inline int glyphIndexOf(char c) {
    const int code = static_cast<signed char>(c);
    if (code == ' ') {
        return -1;
    }
    if (code < fontFirstGlyph || code >= fontFirstGlyph + fontGlyphCount) {
        return '?' - fontFirstGlyph;
    }
    return code - fontFirstGlyph;
}

// The module's two fonts, built at load and kept until unload: 10 pixels
// high, used wherever no font is given, and 9 pixels high.
extern Font defaultFont;
extern Font smallFont;
