#!/usr/bin/env python3
"""The README's pictures, made from the golden pictures of tests/golden/.

    gallery.py write    writes docs/editor.png and docs/pages/PAGE.png
    gallery.py check    exit status 1, naming them, when they are not what
                        write would make now

docs/editor.png is the editor as it opens (the oscillator page's golden
picture); docs/pages/PAGE.png is each page's golden picture at half size, every
pixel the rounded mean of a 2 x 2 block. scripts/gallery makes the golden
pictures and then runs write.
"""
import os
import sys

from png_compare import PngError, read_png, write_png

HERE = os.path.dirname(os.path.abspath(__file__))
DOCS = os.path.join(HERE, "..", "..", "docs")
PAGES = ("oscillator", "filter", "modulation", "control")


def half(width, height, rgb):
    out = bytearray()
    row = width * 3
    for y in range(0, height - 1, 2):
        for x in range(0, width - 1, 2):
            at = y * row + x * 3
            for c in range(3):
                total = (rgb[at + c] + rgb[at + 3 + c] + rgb[at + row + c] +
                         rgb[at + row + 3 + c])
                out.append((total + 2) // 4)
    return width // 2, height // 2, bytes(out)


def pictures():
    """(path under docs, width, height, pixels) of every picture to show."""
    made = []
    width, height, rgb = read_png(os.path.join(HERE, "oscillator.png"))
    made.append(("editor.png", width, height, rgb))
    for page in PAGES:
        made.append((os.path.join("pages", page + ".png"),
                     *half(*read_png(os.path.join(HERE, page + ".png")))))
    return made


def main(command):
    stale = []
    for name, width, height, rgb in pictures():
        path = os.path.normpath(os.path.join(DOCS, name))
        if command == "write":
            os.makedirs(os.path.dirname(path), exist_ok=True)
            write_png(path, width, height, rgb)
            continue
        try:
            if read_png(path) != (width, height, rgb):
                stale.append(path)
        except PngError as error:
            stale.append(f"{path} ({error})")
    for path in stale:
        print(f"gallery: {path} is not what the golden pictures give now; "
              "scripts/gallery makes it anew", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    if len(sys.argv) != 2 or sys.argv[1] not in ("write", "check"):
        print("usage: gallery.py write|check", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
