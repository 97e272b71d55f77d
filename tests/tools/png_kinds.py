#!/usr/bin/env python3
"""Runs each vorn-tool command that writes PNG files and checks what kind of
file it wrote: opaque RGB for pictures that have no alpha (bitmaps, JPEGs,
the contact sheets), RGBA only where the top byte is a real mask.

    png_kinds.py VORN_TOOL SOURCE_DIR WORK_DIR
"""
import os
import shutil
import struct
import subprocess
import sys
import zlib

RGB, RGBA = 2, 6


def fail(message):
    sys.exit("FAIL: " + message)


def read_png(path, decode=True):
    """(width, height, colour type, rows of (r, g, b[, a]) tuples); no rows
    unless decode."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is not a PNG file")
    at, idat = 8, b""
    while at < len(data):
        size, = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + size]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8:
                fail("%s has %d-bit samples" % (path, depth))
        elif kind == b"IDAT":
            idat += body
        at += 12 + size
    channels = {RGB: 3, RGBA: 4}[colour]
    if not decode:
        return width, height, colour, None
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous, p = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[p], bytearray(raw[p + 1:p + 1 + stride])
        p += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                guess = a + b - c
                near = min((abs(guess - a), 0, a), (abs(guess - b), 1, b), (abs(guess - c), 2, c))
                line[i] = (line[i] + near[2]) & 255
        rows.append([tuple(line[x:x + channels]) for x in range(0, stride, channels)])
        previous = line
    return width, height, colour, rows


def run(tool, *args, status=0):
    done = subprocess.run([tool] + list(args), capture_output=True, text=True)
    if done.returncode != status:
        fail("vorn-tool %s: exit code %d, not %d (%s)"
             % (" ".join(args), done.returncode, status, done.stderr.strip()))
    return done.stdout.strip(), done.stderr.strip()


def bitmap(width, height, bits, pixels):
    """A bottom-up Windows bitmap; pixels are rows top first of 0xAARRGGBB."""
    stride = (width * bits + 31) // 32 * 4
    data = b""
    for row in reversed(pixels):
        line = b"".join(struct.pack("<I", p)[:bits // 8] for p in row)
        data += line + bytes(stride - len(line))
    offset = 14 + 40
    return (struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(data), 0, 0, 0, 0)
            + data)


def expect_kind(path, colour, size=None, decode=False):
    width, height, kind, rows = read_png(path, decode)
    if kind != colour:
        fail("%s is %s, not %s" % (path, {RGB: "RGB", RGBA: "RGBA"}[kind],
                                   {RGB: "RGB", RGBA: "RGBA"}[colour]))
    if size and (width, height) != size:
        fail("%s is %d x %d, not %d x %d" % ((path, width, height) + size))
    return rows


def main():
    tool, source, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    os.chdir(work)

    # Bitmaps: the reader leaves the top byte 0, so as alpha the picture
    # would be invisible; it is written opaque, every colour kept, top row
    # first.
    pixels = [[0x00FF0000, 0x0000FF00, 0x000000FF], [0x00FFFFFF, 0x00000000, 0x00123456]]
    for bits in (24, 32):
        name = "colours%d.bmp" % bits
        open(name, "wb").write(bitmap(3, 2, bits, pixels))
        said, _ = run(tool, "bmp", name, "colours%d.png" % bits)
        expected = "%s: 3 x 2, %d bits per pixel -> colours%d.png" % (name, bits, bits)
        if said != expected:
            fail("bmp said %r, not %r" % (said, expected))
        rows = expect_kind("colours%d.png" % bits, RGB, (3, 2), decode=True)
        wanted = [[((p >> 16) & 255, (p >> 8) & 255, p & 255) for p in row] for row in pixels]
        if rows != wanted:
            fail("colours%d.png holds %s, not %s" % (bits, rows, wanted))
    open("not.bmp", "wb").write(b"PK" + bytes(100))
    _, said = run(tool, "bmp", "not.bmp", "not.png", status=1)
    if said != 'not.bmp: bitmap error 2: not a Windows bitmap (it does not start with "BM")':
        fail("a file that is no bitmap gave %r" % said)
    if os.path.exists("not.png"):
        fail("a refused bitmap still wrote a PNG")

    jpeg = os.path.join(source, "tests", "fuzz", "corpus", "jpeg", "layout_2x2.jpg")
    run(tool, "jpeg", jpeg, "photo.png")
    expect_kind("photo.png", RGB, (33, 17))

    run(tool, "fonts", "fonts.png", "2")
    expect_kind("fonts.png", RGB)

    # The skin: masks keep their alpha, layers without one are opaque, the
    # folder is made when it is missing, and the contact sheet is opaque.
    said, _ = run(tool, "skin", "skin/new")
    masked = ["panelBackgroundImage", "knobBodyImage", "knobRidgeImage", "knobPointerImage",
              "arrowDownImage", "arrowLeftImage", "arrowRightImage", "defaultFont", "smallFont"]
    for name in masked:
        rows = expect_kind("skin/new/%s.png" % name, RGBA, decode=name != "panelBackgroundImage")
        if rows is not None and {p[3] for row in rows for p in row} == {0}:
            fail("%s.png is written with alpha but its alpha is 0 throughout" % name)
    for name in ["knobScaleImage", "knobLightImage"]:
        expect_kind("skin/new/%s.png" % name, RGB, (40, 40))
    expect_kind("skin/new/skinSheet.png", RGB)
    if said != "skin/new: 11 images (9 with alpha, 2 opaque) and the contact sheet skinSheet.png":
        fail("skin said %r" % said)
    print("ok: every PNG of vorn-tool has the kind it should")


main()
