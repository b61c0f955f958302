#!/usr/bin/env python3
"""Seed pictures for the fuzz targets.

  fuzz_seeds.py pnm <dir>   small PPM/PGM pictures (gradients and edges, colour
                            and gray, odd sizes) for cjpeg to turn into JPEGs
  fuzz_seeds.py bmp <dir>   bitmaps of every layout the preview reads: core and
                            info headers up to V5, 1/4/8/16/24/32 bits, palettes
                            short and full, bit fields, RLE4/RLE8, top-down rows
"""
import math
import struct
import sys


def pnm(out):
    for (w, h) in [(1, 1), (7, 5), (16, 16), (33, 17), (64, 48)]:
        rgb = bytearray()
        gray = bytearray()
        for y in range(h):
            for x in range(w):
                v = int(127 + 120 * math.sin(x / 3.0) * math.cos(y / 4.0))
                rgb += bytes([v, (x * 255) // max(w - 1, 1), (y * 255) // max(h - 1, 1)])
                gray.append(255 if (x // 4 + y // 4) % 2 else v)
        open(f"{out}/c{w}x{h}.ppm", "wb").write(b"P6\n%d %d\n255\n" % (w, h) + rgb)
        open(f"{out}/g{w}x{h}.pgm", "wb").write(b"P5\n%d %d\n255\n" % (w, h) + gray)


def stride(w, bpp):
    return (w * bpp + 31) // 32 * 4


def info_header(size, w, h, bpp, compression=0, image=0, used=0, masks=(), space=0x73524742):
    head = struct.pack("<IiiHHIIiiII", size, w, h, 1, bpp, compression, image, 2835, 2835, used, 0)
    if size >= 52:
        m = list(masks) + [0] * (4 - len(masks))
        head += struct.pack("<III", *m[:3])
        if size >= 56:
            head += struct.pack("<I", m[3])
    if size >= 108:
        head += struct.pack("<I", space) + bytes(36) + bytes(12)
    if size >= 124:
        head += struct.pack("<IIII", 4, 0, 0, 0)
    assert len(head) == size, (size, len(head))
    return head


def bitmap(header, palette, bits):
    off = 14 + len(header) + len(palette)
    return b"BM" + struct.pack("<IHHI", off + len(bits), 0, 0, off) + header + palette + bits


def rows(w, h, bpp):
    out = bytearray()
    for y in range(h):
        row = bytearray(stride(w, bpp))
        for i in range((w * bpp + 7) // 8):
            row[i] = (i * 37 + y * 11) & 0xFF
        out += row
    return bytes(out)


def palette(n, entry=4):
    return b"".join(bytes([(i * 53) & 255, (i * 97) & 255, (i * 13) & 255] + [0] * (entry - 3)) for i in range(n))


def rle8(w, h):
    out = bytearray()
    for y in range(h):
        out += bytes([w // 2, y & 0xFF])                     # encoded run
        lit = [(y + i) & 0xFF for i in range(w - w // 2)]
        if len(lit) >= 3:
            out += bytes([0, len(lit)]) + bytes(lit) + (b"\0" if len(lit) % 2 else b"")
        else:
            for v in lit:
                out += bytes([1, v])
        out += b"\0\0"                                       # end of line
    out += b"\0\2\1\0"                                       # a delta, then the end
    return bytes(out + b"\0\1")


def rle4(w, h):
    out = bytearray()
    for y in range(h):
        out += bytes([w // 2, 0x12 + y])
        n = w - w // 2
        if n >= 3:
            data = bytes(((i * 2) & 15) << 4 | ((i * 2 + 1) & 15) for i in range((n + 1) // 2))
            out += bytes([0, n]) + data + (b"\0" if len(data) % 2 else b"")
        else:
            out += bytes([n, 0x34])
        out += b"\0\0"
    return bytes(out + b"\0\1")


def bmp(out):
    files = {}
    w, h = 13, 7
    for bpp in (1, 4, 8):
        files[f"p{bpp}"] = bitmap(info_header(40, w, h, bpp), palette(1 << bpp), rows(w, h, bpp))
        files[f"p{bpp}-short"] = bitmap(info_header(40, w, h, bpp, used=2), palette(2), rows(w, h, bpp))
        core = struct.pack("<IHHHH", 12, w, h, 1, bpp)
        files[f"core{bpp}"] = bitmap(core, palette(1 << bpp, 3), rows(w, h, bpp))
    files["core24"] = bitmap(struct.pack("<IHHHH", 12, w, h, 1, 24), b"", rows(w, h, 24))
    for bpp in (16, 24, 32):
        files[f"rgb{bpp}"] = bitmap(info_header(40, w, h, bpp), b"", rows(w, h, bpp))
        files[f"rgb{bpp}-topdown"] = bitmap(info_header(40, w, -h, bpp), b"", rows(w, h, bpp))
    masks16 = (0xF800, 0x07E0, 0x001F)
    masks32 = (0xFF0000, 0xFF00, 0xFF, 0xFF000000)
    files["bf16"] = bitmap(info_header(40, w, h, 16, 3), struct.pack("<III", *masks16), rows(w, h, 16))
    files["bf32-v2"] = bitmap(info_header(52, w, h, 32, 3, masks=masks32), b"", rows(w, h, 32))
    files["bf32-v3"] = bitmap(info_header(56, w, h, 32, 3, masks=masks32), b"", rows(w, h, 32))
    files["bf32-v4"] = bitmap(info_header(108, w, h, 32, 3, masks=masks32), b"", rows(w, h, 32))
    files["v5-profile"] = bitmap(info_header(124, w, h, 24, space=0x4D424544), b"", rows(w, h, 24))
    files["v5-p8"] = bitmap(info_header(124, w, h, 8, used=16), palette(16), rows(w, h, 8))
    r8, r4 = rle8(w, h), rle4(w, h)
    files["rle8"] = bitmap(info_header(40, w, h, 8, 1, len(r8)), palette(256), r8)
    files["rle8-nosize"] = bitmap(info_header(40, w, h, 8, 1, 0, used=20), palette(20), r8)
    files["rle4"] = bitmap(info_header(40, w, h, 4, 2, len(r4)), palette(16), r4)
    files["one-pixel"] = bitmap(info_header(40, 1, 1, 24), b"", bytes(4))
    for name, data in files.items():
        open(f"{out}/{name}.bmp", "wb").write(data)


if __name__ == "__main__":
    {"pnm": pnm, "bmp": bmp}[sys.argv[1]](sys.argv[2])
