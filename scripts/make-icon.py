#!/usr/bin/env python3
"""Draws the application icon (a small landscape picture in a frame) and writes
src/app/murvane.ico with a 16x16 and a 32x32 image, both 16 colours."""
import struct
import sys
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


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / 'src/app/murvane.ico'
    images = [icon_image(16), icon_image(32)]
    data = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, img in zip((16, 32), images):
        data += struct.pack('<BBBBHHII', n, n, 16, 0, 1, 4, len(img), offset)
        offset += len(img)
    data += b''.join(images)
    out.write_bytes(data)


if __name__ == '__main__':
    main()
