#!/usr/bin/env python3
"""Draws the two small grey pictures stamped onto the panel background.

leftPicture (57 x 12) is the "vorn" wordmark, its "o" drawn as a knob with a
pointer; rightPicture (47 x 13) a waveform inside a capsule. Both are strokes
of round-capped line segments, anti-aliased by 8 x 8 supersampling, white on
black, written as 8-bit grey-palette Windows bitmaps into one generated C++
source.

    python3 tools/pictures/make_pictures.py [--preview-dir DIR]

--preview-dir also writes both pictures as PNG files enlarged eight times.
"""
import argparse
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SUPERSAMPLE = 8


def arc(cx, cy, r, a0, a1, steps=24):
    """Points on a circle, angles in degrees, 0 to the right, growing clockwise
    on the screen (y down)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
            for i in range(steps + 1)]


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def render(width, height, strokes):
    """strokes: (half width, [points]) polylines. Returns rows of 0..255."""
    segments = []
    for half, points in strokes:
        for a, b in zip(points, points[1:] or points):
            segments.append((half, a, b))
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            near = [s for s in segments
                    if segment_distance(x + 0.5, y + 0.5, *s[1], *s[2]) < s[0] + 1.0]
            hits = 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    px = x + (sx + 0.5) / SUPERSAMPLE
                    py = y + (sy + 0.5) / SUPERSAMPLE
                    if any(segment_distance(px, py, *a, *b) <= half for half, a, b in near):
                        hits += 1
            row.append(round(255 * hits / SUPERSAMPLE ** 2))
        rows.append(row)
    return rows


def wordmark():
    """'vorn': lower-case letters on rows 1 to 11, the o a knob."""
    # Strokes a little over 2 pixels wide keep their weight once the
    # background steepens the picture's grey levels.
    half = 1.05
    top, bottom = 1.0 + half, 11.0 - half
    middle = (top + bottom) / 2
    # Left edges of the letters: widths 10, 10, 6 and 9 with gaps of 2.5.
    v, o, r, n = 7.25, 19.75, 32.25, 40.75
    strokes = []
    strokes.append((half, [(v + half, top), (v + 5.0, bottom), (v + 10.0 - half, top)]))
    # o: a ring with a pointer from the centre towards one o'clock
    cx = o + 5.0
    strokes.append((half, arc(cx, middle, 5.0 - half, 0, 360, 40)))
    strokes.append((0.8, [(cx, middle), (cx + 1.6, middle - 2.7)]))
    # r: stem and a shoulder
    strokes.append((half, [(r + half, top), (r + half, bottom)]))
    strokes.append((half, arc(r + half + 3.6, top + 3.6, 3.6, 180, 290, 12)))
    # n: stem, arch, stem
    radius = 3.6
    x = n + half
    strokes.append((half, [(x, top), (x, bottom)]))
    strokes.append((half, [(x, top + radius)] + arc(x + radius, top + radius, radius, 180, 360, 20) +
                    [(x + 2 * radius, bottom)]))
    return render(57, 12, strokes)


def wave_emblem():
    """Two cycles of a wave inside a capsule outline."""
    half = 0.6
    left, right, top, bottom = 1.0 + half, 46.0 - half, 1.0 + half, 12.0 - half
    r = (bottom - top) / 2
    middle = (top + bottom) / 2
    capsule = ([(left + r, top), (right - r, top)] + arc(right - r, middle, r, 270, 450, 16) +
               [(left + r, bottom)] + arc(left + r, middle, r, 90, 270, 16))
    wave = []
    x0, x1 = left + r + 1.0, right - r - 1.0
    for i in range(81):
        t = i / 80
        # The amplitude swells towards the middle so the ends meet the rim softly.
        amplitude = 3.0 * math.sin(math.pi * t) ** 0.6
        wave.append((x0 + (x1 - x0) * t, middle - amplitude * math.sin(4 * math.pi * t)))
    return render(47, 13, [(half, capsule), (0.85, wave)])


def grey_bitmap(rows):
    height, width = len(rows), len(rows[0])
    row_bytes = (width + 3) // 4 * 4
    data = bytearray()
    for row in reversed(rows):
        data += bytes(row) + bytes(row_bytes - width)
    offset = 14 + 40 + 1024
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(data), 2835, 2835, 256, 256)
    palette = b"".join(bytes([i, i, i, 0]) for i in range(256))
    return header + info + palette + bytes(data)


def write_png(path, rows, scale):
    height, width = len(rows) * scale, len(rows[0]) * scale
    raw = b"".join(b"\0" + bytes(v for v in row for _ in range(scale))
                   for row in rows for _ in range(scale))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0,
                                                                   0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def byte_lines(data):
    return "\n".join("    " + " ".join("0x%02X," % b for b in data[i:i + 16])
                     for i in range(0, len(data), 16))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--preview-dir")
    args = parser.parse_args()
    pictures = [("leftPicture", "leftPictureBlock", wordmark(), 1798),
                ("rightPicture", "rightPictureBlock", wave_emblem(), 1702)]
    parts = ["// Generated by tools/pictures/make_pictures.py; do not edit.\n"
             "#include \"skin/skin_pictures.h\"\n\n// clang-format off"]
    for name, block, rows, size in pictures:
        bmp = grey_bitmap(rows)
        assert len(bmp) == size, (name, len(bmp))
        # The rest of the block stays zero.
        parts.append("const unsigned char %s[%s] = {\n%s\n};\n" % (name, block, byte_lines(bmp)))
        if args.preview_dir:
            write_png(os.path.join(args.preview_dir, name + ".png"), rows, 8)
        print("%s: %d x %d, %d bytes" % (name, len(rows[0]), len(rows), len(bmp)))
    parts.append("// clang-format on\n")
    with open(os.path.join(ROOT, "src", "skin", "picture_data.cpp"), "w") as f:
        f.write("\n".join(parts))


main()
