#!/usr/bin/env python3
"""Draws the application icon (a small landscape picture in a frame) and writes
src/app/murvane.ico: images of 16, 20, 24, 32, 40, 48, 64 and 256 pixels in
32-bit colour with an alpha channel (the 256 one PNG-compressed, as Windows
takes it), for the tray and the taskbar at every scale, and the first
release's 16 and 32 pixel images in 16 colours for displays of 16 colours.
Windows picks the image of the size and colour depth nearest to what it
needs, so the old images are only used where the display has few colours."""
import struct
import sys
import zlib
from pathlib import Path

# The standard 16-colour palette (as the VGA/Windows one), RGB.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, DGREEN, NAVY, GREY, SILVER, GREEN, YELLOW, BLUE, AQUA, WHITE = 0, 2, 4, 8, 7, 10, 11, 12, 14, 15


def draw(n):
    """Returns n rows of n palette indices, top row first."""
    px = [[AQUA] * n for _ in range(n)]
    s = n / 16.0
    for y in range(n):
        for x in range(n):
            fy, fx = y / s, x / s
            # sky gradient: deeper blue at the top
            if fy < 3:
                px[y][x] = BLUE
            # sun
            if (fx - 11.0) ** 2 + (fy - 4.5) ** 2 <= 4.2:
                px[y][x] = YELLOW
            # two hills
            if fy >= 10.5 - 3.5 * max(0.0, 1 - ((fx - 4.5) / 6.0) ** 2):
                px[y][x] = GREEN
            if fy >= 12.5 - 2.5 * max(0.0, 1 - ((fx - 12.5) / 5.0) ** 2):
                px[y][x] = DGREEN
    # picture frame: a dark border with a lighter inner line
    for i in range(n):
        for (y, x) in ((0, i), (n - 1, i), (i, 0), (i, n - 1)):
            px[y][x] = NAVY
    if n >= 32:
        for i in range(1, n - 1):
            for (y, x) in ((1, i), (n - 2, i), (i, 1), (i, n - 2)):
                px[y][x] = WHITE
    return px


def icon_image(n):
    rows = draw(n)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 4, 0, 0, 0, 0, 16, 0)
    pal = b''.join(struct.pack('BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    xor_stride = ((n * 4 + 31) // 32) * 4
    and_stride = ((n + 31) // 32) * 4
    xor = bytearray()
    for row in reversed(rows):  # bottom-up
        line = bytearray()
        for x in range(0, n, 2):
            line.append((row[x] << 4) | row[x + 1])
        line += b'\0' * (xor_stride - len(line))
        xor += line
    mask = b'\0' * (and_stride * n)  # fully opaque
    return header + pal + bytes(xor) + mask


TRUE_COLOUR_SIZES = (16, 20, 24, 32, 40, 48, 64, 256)
SAMPLES = 4  # per side: the drawing is taken at 4 x 4 points a pixel and averaged


def true_colour(n):
    """Returns n rows of n (r, g, b, a), top row first: the same drawing with
    smooth edges inside a crisp frame: a dark line and, from 32 pixels, a
    white one, each a 32nd of the side wide (at least one pixel)."""
    big = draw(n * SAMPLES)
    rows = []
    for y in range(n):
        row = []
        for x in range(n):
            r = g = b = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    pr, pg, pb = PALETTE[big[y * SAMPLES + sy][x * SAMPLES + sx]]
                    r, g, b = r + pr, g + pg, b + pb
            k = SAMPLES * SAMPLES
            row.append(((r + k // 2) // k, (g + k // 2) // k, (b + k // 2) // k, 255))
        rows.append(row)
    line = max(1, n // 32)
    for d in range(2 * line if n >= 32 else line):
        colour = PALETTE[NAVY if d < line else WHITE] + (255,)
        for i in range(d, n - d):
            for (y, x) in ((d, i), (n - 1 - d, i), (i, d), (i, n - 1 - d)):
                rows[y][x] = colour
    return rows


def bmp_image_32(n):
    rows = true_colour(n)
    header = struct.pack('<IiiHHIIiiII', 40, n, 2 * n, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b''.join(bytes((b, g, r, a)) for row in reversed(rows) for (r, g, b, a) in row)
    and_stride = ((n + 31) // 32) * 4
    return header + xor + b'\0' * (and_stride * n)


def png_image(n):
    rows = true_colour(n)
    raw = b''.join(b'\0' + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', n, n, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / 'src/app/murvane.ico'
    # (size, colours in the directory, bits per pixel, image)
    entries = [(n, 0, 32, png_image(n) if n == 256 else bmp_image_32(n)) for n in TRUE_COLOUR_SIZES]
    entries += [(n, 16, 4, icon_image(n)) for n in (16, 32)]
    data = struct.pack('<HHH', 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for n, colours, bits, img in entries:
        data += struct.pack('<BBBBHHII', n % 256, n % 256, colours, 0, 1, bits, len(img), offset)
        offset += len(img)
    data += b''.join(img for *_, img in entries)
    out.write_bytes(data)


if __name__ == '__main__':
    main()
