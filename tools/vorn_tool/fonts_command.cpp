// vorn-tool fonts OUT.png [SCALE]: a contact sheet of both built-in fonts,
// every character, a line of look-alike glyphs side by side and a few
// panel-like lines, drawn with the module's own text code on the panel's dark
// grey and on the skin colour. SCALE enlarges the sheet by whole pixels for
// inspection.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "commands.h"
#include "draw/canvas.h"
#include "draw/text.h"
#include "pixels/image.h"
#include "pixels/vec4.h"
#include "png_writer.h"
#include "skin/skin.h"

namespace {

constexpr int sheetWidth = 420;
constexpr int margin = 6;
constexpr int lineGap = 3;

const char* const sampleLines[] = {
    // Glyphs that are easily taken for one another, so that the difference
    // can be checked at a glance.
    "1 l I |   0 O   M N   w v   % x   { | }",
    "The quick brown fox jumps over the lazy dog.",
    "Cutoff 12.5 kHz  Resonance 64%  Env -> Osc 2",
    "[Bank 03] {Pad} <init> #17 $8 @44 a|b ~c 'q' \"r\" ^_`",
};

std::string glyphRange(int first, int last) {
    std::string s;
    for (int c = first; c <= last; ++c) {
        s += static_cast<char>(c);
    }
    return s;
}

constexpr int linesPerBlock = 2 + static_cast<int>(std::size(sampleLines));

// One block: both glyph ranges and the sample lines, on a filled band.
int drawBlock(Canvas& canvas, int y, const Font* font, Color background, Color ink) {
    const int lineHeight = fontHeight(font) + lineGap;
    const std::string lines[] = {glyphRange(33, 79), glyphRange(80, 126)};
    const int height = 2 * margin + linesPerBlock * lineHeight;
    canvas.fillRect(0, y, sheetWidth - 1, y + height - 1, background);
    int row = y + margin;
    for (const std::string& line : lines) {
        drawText(canvas, margin, row, sheetWidth - margin, row + lineHeight, line.c_str(), font, 0,
                 ink);
        row += lineHeight;
    }
    for (const char* line : sampleLines) {
        drawText(canvas, margin, row, sheetWidth - margin, row + lineHeight, line, font, 0, ink);
        row += lineHeight;
    }
    return y + height;
}

void enlarge(const Image& source, Image& target, int scale) {
    target.create(source.width * scale, source.height * scale);
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            target.pixels[y * target.width + x] =
                source.pixels[(y / scale) * source.width + x / scale];
        }
    }
}

} // namespace

int runFontsCommand(int argc, char** argv) {
    const int scale = argc == 2 ? std::atoi(argv[1]) : 1;
    if ((argc != 1 && argc != 2) || scale < 1 || scale > 16) {
        std::fprintf(stderr, "usage: vorn-tool fonts OUT.png [SCALE]\n");
        return 2;
    }
    const Color panel = grey(0.15f).toColor();
    const Color dark = grey(0.05f).toColor();
    const Color lightText = grey(0.85f).toColor();
    const Color skin = skinColor();

    // Measure, then draw: the sheet's height follows the fonts.
    int height = 0;
    for (const Font* font : {&defaultFont, &smallFont}) {
        height += 2 * (2 * margin + linesPerBlock * (fontHeight(font) + lineGap));
    }
    Image sheet(sheetWidth, height);
    MemoryCanvas canvas(sheet.width, sheet.height, sheet.pixels);
    if (canvas.beginDraw() != 0) {
        return 1;
    }
    int y = 0;
    for (const Font* font : {&defaultFont, &smallFont}) {
        y = drawBlock(canvas, y, font, panel, lightText);
        y = drawBlock(canvas, y, font, skin, dark);
    }
    canvas.endDraw();

    Image enlarged;
    if (scale > 1) {
        enlarge(sheet, enlarged, scale);
    }
    if (!writePng(argv[0], scale > 1 ? enlarged : sheet, false)) {
        std::fprintf(stderr, "%s: cannot write the file\n", argv[0]);
        return 1;
    }
    return 0;
}
