#!/usr/bin/env python3
"""Writes PNG files of every kind the program reads: each colour type at each
bit depth, with and without Adam7 interlacing, transparency by tRNS, and an
animated PNG whose default picture is its IDAT. Usage: make_png.py FOLDER"""
import os
import struct
import sys
import zlib

W, H = 37, 23  # odd, so every Adam7 pass has a ragged edge


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def sample(x, y, c, depth, salt=0):
    """A pattern that changes in every direction and channel."""
    top = (1 << depth) - 1
    return ((x * 7 + y * 13 + c * 29 + salt * 3 + (x * y) % 11) * 2654435761 >> 7) % (top + 1)


CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def row_bytes(values, depth):
    if depth >= 8:
        size = depth // 8
        return b"".join(v.to_bytes(size, "big") for v in values)
    out, acc, bits = bytearray(), 0, 0
    for v in values:
        acc = acc << depth | v
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def pixels(kind, depth, width, height, salt=0):
    n = CHANNELS[kind]
    return [[[sample(x, y, c, depth, salt) for c in range(n)] for x in range(width)] for y in range(height)]


def raw_rows(image, columns, rows, depth):
    data = bytearray()
    for i, y in enumerate(rows):
        values = [v for x in columns for v in image[y][x]]
        data.append(i % 5)  # every filter type, run through filter()
        data += row_bytes(values, depth)
    return data


def filtered(data, stride, bpp):
    """Applies the filter named by each row's first byte."""
    out, prev, pos = bytearray(), bytearray(stride), 0
    while pos < len(data):
        ftype = data[pos]
        row = data[pos + 1:pos + 1 + stride]
        pos += 1 + stride
        enc = bytearray()
        for i, v in enumerate(row):
            a = row[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 0:
                p = 0
            elif ftype == 1:
                p = a
            elif ftype == 2:
                p = b
            elif ftype == 3:
                p = (a + b) // 2
            else:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
            enc.append((v - p) & 0xFF)
        out.append(ftype)
        out += enc
        prev = row
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def image_data(image, kind, depth, width, height, interlace):
    n = CHANNELS[kind]
    bpp = max(1, n * depth // 8)
    passes = ADAM7 if interlace else [(0, 0, 1, 1)]
    data = bytearray()
    for x0, y0, dx, dy in passes:
        columns = list(range(x0, width, dx))
        rows = list(range(y0, height, dy))
        if not columns or not rows:
            continue
        stride = (len(columns) * n * depth + 7) // 8
        data += filtered(raw_rows(image, columns, rows, depth), stride, bpp)
    return zlib.compress(bytes(data), 9)


def png(kind, depth, interlace=False, trns=None, plte=None, width=W, height=H, extra_before=b"", extra_after=b"",
        salt=0):
    image = pixels(kind, depth, width, height, salt)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, kind, 0, 0,
                                                              1 if interlace else 0))
    if plte:
        out += chunk(b"PLTE", plte)
    if trns is not None:
        out += chunk(b"tRNS", trns)
    out += extra_before
    out += chunk(b"IDAT", image_data(image, kind, depth, width, height, interlace))
    out += extra_after
    return out + chunk(b"IEND", b"")


def palette(depth):
    count = 1 << depth
    return bytes((i * 37 + c * 91) % 256 for i in range(count) for c in range(3))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {}
    for depth in (1, 2, 4, 8, 16):
        files[f"grey{depth}"] = png(0, depth)
    files["grey8-key"] = png(0, 8, trns=struct.pack(">H", sample(0, 0, 0, 8)))
    files["grey16-adam7"] = png(0, 16, interlace=True)
    for depth in (8, 16):
        files[f"greyalpha{depth}"] = png(4, depth)
        files[f"rgb{depth}"] = png(2, depth)
        files[f"rgba{depth}"] = png(6, depth)
    files["rgb8-key"] = png(2, 8, trns=struct.pack(">HHH", *(sample(0, 0, c, 8) for c in range(3))))
    files["rgba8-adam7"] = png(6, 8, interlace=True)
    files["rgb16-adam7"] = png(2, 16, interlace=True)
    for depth in (1, 2, 4, 8):
        alphas = bytes((i * 53) % 256 for i in range(min(1 << depth, 200)))
        files[f"palette{depth}"] = png(3, depth, plte=palette(depth), trns=alphas)
    files["palette4-adam7"] = png(3, 4, interlace=True, plte=palette(4))
    files["tiny-adam7"] = png(6, 8, interlace=True, width=3, height=2)
    files["one-pixel"] = png(2, 8, width=1, height=1)
    # An animated PNG: its IDAT is the first frame and the picture shown;
    # the second frame's data (fdAT) follows it.
    actl = chunk(b"acTL", struct.pack(">II", 2, 0))
    fctl0 = chunk(b"fcTL", struct.pack(">IIIIIHHBB", 0, W, H, 0, 0, 1, 10, 0, 0))
    second = zlib.compress(bytes(H * (1 + W * 3)), 9)
    fctl1 = chunk(b"fcTL", struct.pack(">IIIIIHHBB", 1, W, H, 0, 0, 1, 10, 0, 0))
    fdat = chunk(b"fdAT", struct.pack(">I", 2) + second)
    files["animated"] = png(2, 8, extra_before=actl + fctl0, extra_after=fctl1 + fdat)
    for name, data in files.items():
        with open(os.path.join(folder, name + ".png"), "wb") as f:
            f.write(data)


main()
