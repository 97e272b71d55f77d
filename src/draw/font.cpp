#include "draw/font.h"

namespace {

// Record bytes behind the 94 widths.
constexpr int recordTop = 94;
constexpr int recordBottom = 95;
constexpr int recordSpace = 96;

const Font& orDefault(const Font* font) {
    return font ? *font : defaultFont;
}

// The strip's ink bits, when its pixels are all full or no coverage and it
// and its glyphs fit the bits.
void makeInk(Font& font) {
    FontInk& ink = font.ink;
    ink = FontInk{};
    const Image& strip = font.image;
    if (strip.pixels == nullptr || strip.width <= 0 || strip.width > FontInk::maxColumns ||
        strip.height <= 0 || strip.height > FontInk::maxRows) {
        return;
    }
    for (const std::uint8_t width : font.glyphWidth) {
        if (width > FontInk::maxGlyphWidth) {
            return;
        }
    }
    for (int y = 0; y < strip.height; ++y) {
        for (int x = 0; x < strip.width; ++x) {
            const std::uint32_t alpha = strip.pixels[y * strip.width + x] >> 24;
            if (alpha != 0 && alpha != 0xFF) {
                ink = FontInk{};
                return;
            }
            ink.rows[y][x >> 3] |= static_cast<std::uint8_t>((alpha >> 7) << (x & 7));
        }
    }
    ink.madeFrom = strip.pixels;
    ink.width = strip.width;
    ink.height = strip.height;
}

} // namespace

void buildFont(Font& font, const std::uint8_t* record, const void* bmp) {
    font.image.reset();
    // The embedded bitmap is trusted, so no length is given.
    font.image.loadBmp(static_cast<const unsigned char*>(bmp), 0);
    int offset = 0;
    for (int i = 0; i < fontGlyphCount; ++i) {
        font.glyphWidth[i] = record[i];
        font.glyphOffset[i] = static_cast<std::int16_t>(offset);
        offset += record[i];
    }
    font.top = record[recordTop];
    font.bottom = record[recordBottom];
    font.spaceWidth = record[recordSpace];
    // The gamma leaves pure black and white as they are; the blue byte then
    // becomes the coverage.
    font.image.applyGamma(1.6);
    font.image.alphaFromBlue();
    makeInk(font);
}

const FontInk* inkOf(const Font& font) {
    const FontInk& ink = font.ink;
    const Image& strip = font.image;
    return ink.madeFrom != nullptr && ink.madeFrom == strip.pixels && ink.width == strip.width &&
                   ink.height == strip.height
               ? &ink
               : nullptr;
}

int fontHeight(const Font* font) {
    const Font& f = orDefault(font);
    return f.bottom - f.top;
}

int textWidth(const char* text, const Font* font) {
    const Font& f = orDefault(font);
    int width = 0;
    for (const char* p = text; *p; ++p) {
        const int glyph = glyphIndexOf(*p);
        width += glyph < 0 ? f.spaceWidth : f.glyphWidth[glyph];
    }
    return width;
}
