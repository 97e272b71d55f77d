#!/usr/bin/env python3
"""Turns the glyph grids of tools/fonts/*.txt into the module's embedded fonts.

Each font becomes a 97-byte record (94 advance widths for '!' to '~', the top
row, the bottom row, the width of a space) and a 1-bit Windows bitmap of the
glyph strip, written together as one generated C++ source in src/draw/.

    python3 tools/fonts/make_fonts.py [--bmp-dir DIR]

--bmp-dir also writes the two bitmaps as .bmp files for viewing.
"""
import argparse
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# The advance widths the panel layout was measured with; a redesigned glyph
# must keep its width or every caption moves.
DEFAULT_WIDTHS = (
    "2 4 6 6 10 7 2 4 4 4 6 3 4 3 3 6 6 6 6 6 6 6 6 6 6 3 3 6 6 6 6 11 8 7 7 7 6 6 8 7 2 5 7 6 8 7 8 "
    "6 8 7 7 6 7 8 10 7 8 7 3 3 3 5 6 4 6 6 6 6 6 4 6 6 2 2 5 2 8 6 6 6 6 4 6 3 6 6 10 6 6 6 4 2 4 6")
SMALL_WIDTHS = (
    "2 4 6 6 7 6 2 3 3 3 4 2 3 2 3 5 3 5 5 5 5 5 5 5 5 2 2 5 5 5 5 9 7 7 7 7 6 6 7 7 2 5 6 5 9 7 7 "
    "7 7 7 6 6 6 6 8 6 6 6 3 3 3 4 5 3 5 5 5 5 5 3 5 5 2 2 5 2 8 5 6 5 5 3 5 3 5 5 6 4 4 4 3 2 3 5")

FONTS = [
    # source, C++ name prefix, generated file, expected widths
    ("default10.txt", "defaultFont", "font_data_default10.cpp", DEFAULT_WIDTHS),
    ("small9.txt", "smallFont", "font_data_small9.cpp", SMALL_WIDTHS),
]


def fail(path, line, message):
    sys.exit("%s:%d: %s" % (path, line, message))


def read_font(path):
    """Returns (rows, space, glyphs) with glyphs[i] the grid of character 33 + i."""
    rows = space = None
    glyphs = {}
    current = None
    with open(path) as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line or line.startswith("#") and current is None:
                continue
            if line.startswith("rows "):
                rows = int(line.split()[1])
            elif line.startswith("space "):
                space = int(line.split()[1])
            elif line.startswith("--- "):
                code = int(line.split()[1])
                if not 33 <= code <= 126 or code in glyphs:
                    fail(path, number, "bad or repeated character code %d" % code)
                current = glyphs[code] = []
                start = number
            else:
                if current is None or set(line) - set("#."):
                    fail(path, number, "expected a grid row of '#' and '.'")
                if current and len(line) != len(current[0]):
                    fail(path, number, "row width differs within the glyph")
                current.append(line)
                if len(current) > rows:
                    fail(path, start, "glyph has more than %d rows" % rows)
    if rows is None or space is None:
        fail(path, 1, "missing 'rows' or 'space' line")
    for code in range(33, 127):
        if code not in glyphs or len(glyphs[code]) != rows:
            fail(path, 1, "character %d missing or not %d rows tall" % (code, rows))
        if any(r[-1] == "#" for r in glyphs[code]):
            fail(path, 1, "character %d has ink in its spacing column" % code)
    return rows, space, [glyphs[c] for c in range(33, 127)]


def bitmap_file(rows, glyphs):
    """A bottom-up 1-bit BMP of the strip, palette black (0) and white (1)."""
    width = sum(len(g[0]) for g in glyphs)
    row_bytes = (width + 31) // 32 * 4
    data = bytearray()
    for y in reversed(range(rows)):
        bits = "".join(g[y] for g in glyphs)
        line = bytearray(row_bytes)
        for x, c in enumerate(bits):
            if c == "#":
                line[x // 8] |= 0x80 >> (x % 8)
        data += line
    offset = 14 + 40 + 8
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, rows, 1, 1, 0, len(data), 2835, 2835, 2, 2)
    palette = bytes([0, 0, 0, 0, 255, 255, 255, 0])
    return header + info + palette + bytes(data)


def byte_lines(data):
    return "\n".join("    " + " ".join("0x%02X," % b for b in data[i:i + 16])
                     for i in range(0, len(data), 16))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bmp-dir")
    args = parser.parse_args()
    for source, prefix, generated, expected in FONTS:
        path = os.path.join(HERE, source)
        rows, space, glyphs = read_font(path)
        widths = [len(g[0]) for g in glyphs]
        if widths != [int(w) for w in expected.split()]:
            wrong = [chr(33 + i) for i, w in enumerate(expected.split()) if int(w) != widths[i]]
            sys.exit("%s: advance widths differ for %s" % (path, " ".join(wrong)))
        record = bytes(widths + [0, rows, space])
        bmp = bitmap_file(rows, glyphs)
        text = (
            "// Generated from tools/fonts/%s by tools/fonts/make_fonts.py.\n"
            "#include \"draw/font_data.h\"\n\n"
            "// clang-format off\n"
            "const unsigned char %sRecord[%d] = {\n%s\n};\n\n"
            "const unsigned char %sBitmap[%d] = {\n%s\n};\n"
            "// clang-format on\n"
            % (source, prefix, len(record), byte_lines(record), prefix, len(bmp), byte_lines(bmp)))
        with open(os.path.join(ROOT, "src", "draw", generated), "w") as f:
            f.write(text)
        if args.bmp_dir:
            with open(os.path.join(args.bmp_dir, source.replace(".txt", ".bmp")), "wb") as f:
                f.write(bmp)
        print("%s: %d x %d strip, %d-byte bitmap" % (generated, sum(widths), rows, len(bmp)))


main()
