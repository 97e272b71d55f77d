#!/usr/bin/env python3
"""Compares two PNG pictures pixel for pixel, red, green and blue only.

    png_compare.py EXPECTED ACTUAL DIFF

Exit status 0 when every pixel is the same; 1 when some differ, after writing
DIFF: the expected picture darkened, with every differing pixel in full red,
so the places stand out; 2 when a picture cannot be read or the sizes differ.
Alpha, where a picture has it, is not compared: the screen ignores the top
byte of its pixels, and the snapshots are written without it.
"""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


class PngError(Exception):
    pass


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(kind, row, previous, step):
    if kind == 0:
        return row
    out = bytearray(row)
    if kind == 1:
        for i in range(step, len(out)):
            out[i] = (out[i] + out[i - step]) & 255
    elif kind == 2:
        for i in range(len(out)):
            out[i] = (out[i] + previous[i]) & 255
    elif kind == 3:
        for i in range(len(out)):
            left = out[i - step] if i >= step else 0
            out[i] = (out[i] + ((left + previous[i]) >> 1)) & 255
    elif kind == 4:
        for i in range(len(out)):
            left = out[i - step] if i >= step else 0
            corner = previous[i - step] if i >= step else 0
            out[i] = (out[i] + paeth(left, previous[i], corner)) & 255
    else:
        raise PngError(f"unknown row filter {kind}")
    return out


def read_png(path):
    """Width, height and the pixels as one bytes object of R, G, B triples."""
    try:
        with open(path, "rb") as file:
            data = file.read()
    except OSError as error:
        raise PngError(f"cannot read {path}: {error.strerror}") from error
    if data[:8] != SIGNATURE:
        raise PngError(f"{path} is not a PNG file")
    at, header, compressed = 8, None, bytearray()
    while at + 8 <= len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
        at += 12 + size
    if header is None:
        raise PngError(f"{path} has no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise PngError(f"{path}: only 8-bit RGB or RGBA without interlacing is read")
    raw = zlib.decompress(bytes(compressed))
    stride = width * channels
    if len(raw) != height * (stride + 1):
        raise PngError(f"{path}: the image data has the wrong size")
    rgb = bytearray()
    previous = bytes(stride)
    for y in range(height):
        start = y * (stride + 1)
        row = unfilter(raw[start], raw[start + 1:start + 1 + stride], previous, channels)
        previous = row
        if channels == 3:
            rgb += row
        else:
            for x in range(width):
                rgb += row[x * 4:x * 4 + 3]
    return width, height, bytes(rgb)


def write_png(path, width, height, rgb):
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body)))

    with open(path, "wb") as file:
        file.write(SIGNATURE)
        file.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        file.write(chunk(b"IDAT", zlib.compress(rows, 9)))
        file.write(chunk(b"IEND", b""))


def compare(expected_path, actual_path, diff_path):
    try:
        width, height, expected = read_png(expected_path)
        actual_width, actual_height, actual = read_png(actual_path)
    except (PngError, zlib.error) as error:
        print(f"png_compare: {error}", file=sys.stderr)
        return 2
    if (width, height) != (actual_width, actual_height):
        print(f"png_compare: {actual_path} is {actual_width} x {actual_height}, "
              f"{expected_path} {width} x {height}", file=sys.stderr)
        return 2
    if expected == actual:
        return 0
    diff = bytearray(len(expected))
    differing = []
    for i in range(0, len(expected), 3):
        if expected[i:i + 3] == actual[i:i + 3]:
            diff[i:i + 3] = bytes(v // 3 for v in expected[i:i + 3])
        else:
            diff[i:i + 3] = b"\xff\0\0"
            differing.append(i // 3)
    write_png(diff_path, width, height, bytes(diff))
    xs = [p % width for p in differing]
    ys = [p // width for p in differing]
    first = differing[0]
    print(f"png_compare: {len(differing)} of {width * height} pixels differ between "
          f"{expected_path} and {actual_path}, within x {min(xs)}..{max(xs)}, "
          f"y {min(ys)}..{max(ys)}; the first at {first % width}, {first // width}: "
          f"expected #{expected[first * 3:first * 3 + 3].hex()}, "
          f"got #{actual[first * 3:first * 3 + 3].hex()}; differences in red: {diff_path}",
          file=sys.stderr)
    return 1


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print("usage: png_compare.py EXPECTED ACTUAL DIFF", file=sys.stderr)
        sys.exit(2)
    sys.exit(compare(*sys.argv[1:]))
