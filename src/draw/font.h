// Bitmap fonts: a horizontal strip of glyph images, white ink whose top byte
// is the coverage, plus the width and strip column of every glyph.
#pragma once

#include <cstdint>

#include "pixels/image.h"

// Glyphs exist for the printable characters '!' (33) to '~' (126).
constexpr int fontFirstGlyph = 33;
constexpr int fontGlyphCount = 94;

struct Font {
    Image image;
    std::int16_t glyphOffset[fontGlyphCount] = {};
    std::uint8_t glyphWidth[fontGlyphCount] = {};
    std::int32_t spaceWidth = 0;
    std::int32_t top = 0;
    std::int32_t bottom = 0;
};

// Fills font from its widths record and its 1-bit glyph bitmap; ink becomes
// 0xFFFFFFFF and background 0x00000000.
void buildFont(Font& font, const std::uint8_t* record, const void* bmp);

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
