#include "draw/font.h"

namespace {

// Record bytes behind the 94 widths.
constexpr int recordTop = 94;
constexpr int recordBottom = 95;
constexpr int recordSpace = 96;

const Font& orDefault(const Font* font) {
    return font ? *font : defaultFont;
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
