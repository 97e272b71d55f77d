// The two built-in fonts as the module stores them: per font a 97-byte record
// (advance widths of '!' to '~', top row, bottom row, width of a space) and a
// 1-bit Windows bitmap of the glyph strip. The arrays are generated from the
// glyph grids in tools/fonts by tools/fonts/make_fonts.py.
#pragma once

extern const unsigned char defaultFontRecord[97];
extern const unsigned char defaultFontBitmap[742];
extern const unsigned char smallFontRecord[97];
extern const unsigned char smallFontBitmap[602];
