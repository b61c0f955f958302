#!/usr/bin/env python3
"""Seed pictures for the fuzz targets.

  fuzz_seeds.py pnm <dir>   small PPM/PGM pictures (gradients and edges, colour
                            and gray, odd sizes) for cjpeg to turn into JPEGs
  fuzz_seeds.py bmp <dir>   bitmaps of every layout the preview reads: core and
                            info headers up to V5, 1/4/8/16/24/32 bits, palettes
                            short and full, bit fields, RLE4/RLE8, top-down rows
  fuzz_seeds.py exif <dir> <jpeg>...
                            copies of the JPEGs with an APP1 Exif segment whose
                            orientation asks for a turn (6, 3, 8), in either
                            byte order
  fuzz_seeds.py png <dir>   small PNG files: 1 to 16 bits, gray, palette with and
                            without transparency, gray and colour with alpha,
                            interlaced, several IDAT chunks
  fuzz_seeds.py gif <dir>   small GIF files: one frame, transparency, interlaced,
                            a local colour table, two frames of an animation
  fuzz_seeds.py tiff <dir>  small RGB TIFF files in either byte order, one with
                            each Orientation (1 to 8), one in strips
"""
import math
import struct
import sys
import zlib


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


def exif_payload(orientation, big_endian):
    e = ">" if big_endian else "<"
    tiff = (b"MM" if big_endian else b"II") + struct.pack(e + "HIH", 42, 8, 1)
    tiff += struct.pack(e + "HHIHH", 0x0112, 3, 1, orientation, 0) + struct.pack(e + "I", 0)
    return b"Exif\0\0" + tiff


def exif(out, *jpegs):
    for path in jpegs:
        data = open(path, "rb").read()
        base = path.rsplit("/", 1)[-1].rsplit(".", 1)[0]
        for orientation, big in ((6, True), (3, False), (8, False)):
            payload = exif_payload(orientation, big)
            segment = b"\xff\xe1" + struct.pack(">H", len(payload) + 2) + payload
            open(f"{out}/{base}-exif{orientation}.jpg", "wb").write(data[:2] + segment + data[2:])


def png_chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_file(w, h, depth, colour, raw_rows, plte=b"", trns=b"", interlace=0, split=1):
    head = struct.pack(">IIBBBBB", w, h, depth, colour, 0, 0, interlace)
    z = zlib.compress(raw_rows, 6)
    step = max(1, len(z) // split + 1)
    out = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", head)
    if plte:
        out += png_chunk(b"PLTE", plte)
    if trns:
        out += png_chunk(b"tRNS", trns)
    for i in range(0, len(z), step):
        out += png_chunk(b"IDAT", z[i:i + step])
    return out + png_chunk(b"IEND", b"")


def png_rows(w, h, depth, channels, passes=None):
    """Filtered rows (filter type by row) of a gradient; Adam7 passes when interlaced."""
    top = (1 << depth) - 1
    def row(y, xs):
        samples = []
        for x in xs:
            for c in range(channels):
                samples.append(((x * 37 + y * 11 + c * 90) % 256) * top // 255)
        if depth == 16:
            data = b"".join(struct.pack(">H", s) for s in samples)
        elif depth == 8:
            data = bytes(samples)
        else:
            bits = 0
            data = bytearray()
            n = 0
            for s in samples:
                bits = (bits << depth) | s
                n += depth
                if n == 8:
                    data.append(bits)
                    bits = n = 0
            if n:
                data.append(bits << (8 - n))
            data = bytes(data)
        return bytes([y % 5]) + data  # every filter type in turn
    if passes is None:
        return b"".join(row(y, range(w)) for y in range(h))
    out = b""
    for (x0, y0, dx, dy) in passes:
        xs = list(range(x0, w, dx))
        if xs:
            for y in range(y0, h, dy):
                out += row(y, xs)
    return out


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(out):
    w, h = 13, 9
    files = {}
    for depth in (8, 16):
        files[f"rgb{depth}"] = png_file(w, h, depth, 2, png_rows(w, h, depth, 3))
        files[f"rgba{depth}"] = png_file(w, h, depth, 6, png_rows(w, h, depth, 4))
        files[f"graya{depth}"] = png_file(w, h, depth, 4, png_rows(w, h, depth, 2))
    for depth in (1, 2, 4, 8, 16):
        files[f"gray{depth}"] = png_file(w, h, depth, 0, png_rows(w, h, depth, 1))
    for depth in (1, 2, 4, 8):
        n = 1 << depth
        plte = bytes(v for i in range(n) for v in (i * 255 // max(n - 1, 1), 255 - i * 255 // max(n - 1, 1), 90))
        files[f"palette{depth}"] = png_file(w, h, depth, 3, png_rows(w, h, depth, 1), plte)
        files[f"palette{depth}-trns"] = png_file(w, h, depth, 3, png_rows(w, h, depth, 1), plte,
                                               bytes(i * 255 // max(n - 1, 1) for i in range(n)))
    files["rgb8-trns"] = png_file(w, h, 8, 2, png_rows(w, h, 8, 3), trns=struct.pack(">HHH", 37, 11, 90))
    files["rgba8-adam7"] = png_file(w, h, 8, 6, png_rows(w, h, 8, 4, ADAM7), interlace=1)
    files["gray2-adam7"] = png_file(w, h, 2, 0, png_rows(w, h, 2, 1, ADAM7), interlace=1)
    files["rgb8-split"] = png_file(w, h, 8, 2, png_rows(w, h, 8, 3), split=4)
    files["one-pixel"] = png_file(1, 1, 8, 6, b"\0\x10\x20\x30\x40")
    for name, data in files.items():
        open(f"{out}/{name}.png", "wb").write(data)


def gif_lzw(indices, min_size=8):
    """LZW data of literal codes only, a clear code every 250 pixels (9-bit codes throughout)."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    width = min_size + 1
    bits = n = 0
    data = bytearray()
    def emit(code):
        nonlocal bits, n
        bits |= code << n
        n += width
        while n >= 8:
            data.append(bits & 0xFF)
            bits >>= 8
            n -= 8
    for i, v in enumerate(indices):
        if i % 250 == 0:
            emit(clear)
        emit(v)
    emit(end)
    if n:
        data.append(bits & 0xFF)
    out = bytes([min_size])
    for i in range(0, len(data), 255):
        piece = data[i:i + 255]
        out += bytes([len(piece)]) + piece
    return out + b"\0"


def gif(out):
    w, h = 11, 7
    table = bytes(v for i in range(256) for v in (i, 255 - i, (i * 7) % 256))
    pixels = [(x * 13 + y * 29) % 256 for y in range(h) for x in range(w)]
    screen = b"GIF89a" + struct.pack("<HHBBB", w, h, 0xF7, 0, 0) + table
    def image(px, x0=0, y0=0, iw=w, ih=h, flags=0, local=b""):
        return b"\x2c" + struct.pack("<HHHHB", x0, y0, iw, ih, flags) + local + gif_lzw(px)
    def control(transparent=None, delay=0, disposal=0):
        packed = (disposal << 2) | (1 if transparent is not None else 0)
        return b"\x21\xf9\x04" + struct.pack("<BHB", packed, delay, transparent or 0) + b"\0"
    loop = b"\x21\xff\x0bNETSCAPE2.0\x03\x01\0\0\0"
    interlaced = [pixels[y * w:(y + 1) * w] for y in list(range(0, h, 8)) + list(range(4, h, 8)) +
                  list(range(2, h, 4)) + list(range(1, h, 2))]
    files = {
        "still": screen + image(pixels) + b";",
        "transparent": screen + control(transparent=pixels[5]) + image(pixels) + b";",
        "interlaced": screen + image([v for r in interlaced for v in r], flags=0x40) + b";",
        "local-table": screen + image(pixels, flags=0x87, local=table[::-1]) + b";",
        "animated": screen + loop + control(delay=10, disposal=2) + image(pixels) +
                    control(transparent=0, delay=10) + image([0] * 12, 2, 2, 4, 3) + b";",
        "small-frame": screen + image(pixels[:20], 3, 2, 5, 4) + b";",
    }
    for name, data in files.items():
        open(f"{out}/{name}.gif", "wb").write(data)


def tiff_file(w, h, orientation, big_endian=False, strip_rows=None):
    order = ">" if big_endian else "<"
    pixels = bytes((x * 23 + y * 41 + c * 90) % 256 for y in range(h) for x in range(w) for c in range(3))
    strip_rows = strip_rows or h
    strips = [pixels[y * w * 3:min(h, y + strip_rows) * w * 3] for y in range(0, h, strip_rows)]
    entries = [(256, 3, 1, w), (257, 3, 1, h), (258, 3, 3, None), (259, 3, 1, 1), (262, 3, 1, 2),
               (273, 4, len(strips), None), (274, 3, 1, orientation), (277, 3, 1, 3), (278, 3, 1, strip_rows),
               (279, 4, len(strips), None), (284, 3, 1, 1)]
    ifd_size = 2 + 12 * len(entries) + 4
    extra_at = 8 + ifd_size
    bits = struct.pack(order + "HHH", 8, 8, 8)
    offsets_at = extra_at + len(bits)
    counts_at = offsets_at + 4 * len(strips)
    data_at = counts_at + 4 * len(strips)
    offsets, at = [], data_at
    for strip in strips:
        offsets.append(at)
        at += len(strip)
    out = (b"MM\0*" if big_endian else b"II*\0") + struct.pack(order + "I", 8) + struct.pack(order + "H", len(entries))
    for tag, kind, count, value in entries:
        if tag == 258:
            value = extra_at
        elif tag == 273:
            value = offsets[0] if len(strips) == 1 else offsets_at
        elif tag == 279:
            value = len(strips[0]) if len(strips) == 1 else counts_at
        if kind == 3 and count == 1:
            out += struct.pack(order + "HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack(order + "HHII", tag, kind, count, value)
    out += struct.pack(order + "I", 0) + bits
    out += b"".join(struct.pack(order + "I", o) for o in offsets)
    out += b"".join(struct.pack(order + "I", len(strip)) for strip in strips)
    return out + b"".join(strips)


def tiff(out):
    for orientation in range(1, 9):
        open(f"{out}/turned{orientation}.tif", "wb").write(tiff_file(7, 5, orientation, orientation % 2 == 0))
    open(f"{out}/strips.tif", "wb").write(tiff_file(9, 10, 6, False, 3))


if __name__ == "__main__":
    {"pnm": pnm, "bmp": bmp, "exif": exif, "png": png, "gif": gif, "tiff": tiff}[sys.argv[1]](*sys.argv[2:])
