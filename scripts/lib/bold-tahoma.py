#!/usr/bin/python3
# Makes a real bold Tahoma for a test prefix:
#   bold-tahoma.py WINE_TAHOMA.TTF WINE_TAHOMABD.TTF OUT.TTF
# Wine's tahomabd.ttf is named and measured as the bold face (weight 700, the
# bold advance widths, bold bitmap strikes for the small sizes), but its
# outlines are those of the regular face, so every size drawn from outlines
# (from 144 dpi on, for the 13-pixel captions) comes out regular while a
# Windows draws it bold. This thickens each outline's stems, keeps the glyph
# centred in its bold advance, and keeps everything else of the file: names,
# weight, advance widths and the bitmap strikes.
import struct
import sys
import tempfile

import fontforge

# How much each stem grows, in font units (2048 to the em): the regular
# face's stems are 198 units wide, a bold face's about half as wide again.
STEM_GROWTH = 100


def main(regular_source, source, target):
    regular = fontforge.open(regular_source)
    font = fontforge.open(source)
    if font.weight != "Bold" or font.os2_weight < 700:
        sys.exit(f"bold-tahoma.py: {source} is not a bold face ({font.weight}, {font.os2_weight})")
    font.is_quadratic = False  # the weight change works on cubic splines
    for glyph in font.glyphs():
        # Glyphs made of references (the Cyrillic А of the Latin A) follow
        # the glyphs they refer to.
        if glyph.references or len(glyph.foreground) == 0:
            continue
        advance = glyph.width
        left, _, right, _ = glyph.boundingBox()
        glyph.correctDirection()  # the weight change needs outer contours clockwise
        glyph.changeWeight(STEM_GROWTH, "LCG", 0, 0, "retain")
        glyph.removeOverlap()
        new_left, _, new_right, _ = glyph.boundingBox()
        # The outline grew to the right. Its middle goes where the regular
        # face's middle is, moved by half of what the bold advance adds.
        added = advance - regular[glyph.glyphname].width if glyph.glyphname in regular else 0
        shift = (left + right + added) / 2 - (new_left + new_right) / 2
        glyph.transform((1, 0, 0, 1, round(shift), 0))
        glyph.width = advance
    font.is_quadratic = True
    with tempfile.TemporaryDirectory() as work:
        made = work + "/made.ttf"
        font.generate(made, bitmap_type="ttf")
        write_merged(source, made, target)


def read_tables(path):
    data = open(path, "rb").read()
    count = struct.unpack(">H", data[4:6])[0]
    tables = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i : 28 + 16 * i])
        tables[tag] = data[offset : offset + length]
    return tables


def checksum(data):
    data += b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(data) // 4}I", data)) & 0xFFFFFFFF


# The tables the new outlines change; every other table (the bitmap strikes,
# the vertical device metrics Wine sizes fonts by, kerning, names) is the
# original's, byte for byte.
OUTLINE_TABLES = (b"glyf", b"loca", b"hmtx", b"maxp")


def write_merged(original_path, made_path, target):
    original = read_tables(original_path)
    made = read_tables(made_path)
    tables = dict(original)
    for tag in OUTLINE_TABLES:
        tables[tag] = made[tag]
    # Same glyphs in the same order, same advance widths, same loca format.
    hhea = original[b"hhea"]
    metrics = struct.unpack(">H", hhea[34:36])[0]
    advances = lambda hmtx: [hmtx[4 * i : 4 * i + 2] for i in range(metrics)]
    if (original[b"maxp"][4:6] != made[b"maxp"][4:6] or advances(original[b"hmtx"]) != advances(made[b"hmtx"])
            or original[b"head"][50:52] != made[b"head"][50:52] or len(made[b"hmtx"]) != len(original[b"hmtx"])):
        sys.exit("bold-tahoma.py: the new font's glyphs do not match the original's")
    # The font's box (head xMin..yMax) and the extents of hhea from the new outlines.
    head = bytearray(original[b"head"])
    head[36:44] = made[b"head"][36:44]
    head[8:12] = b"\0\0\0\0"
    # A later revision than Wine's own copy, which Wine also loads from its
    # data folder: of two faces of one name it keeps the later one.
    struct.pack_into(">I", head, 4, struct.unpack(">I", head[4:8])[0] + 1)
    hhea = bytearray(hhea)
    hhea[12:18] = made[b"hhea"][12:18]  # minLeftSideBearing, minRightSideBearing, xMaxExtent
    tables[b"head"] = bytes(head)
    tables[b"hhea"] = bytes(hhea)

    tags = sorted(tables)
    count = len(tags)
    power = 1
    while power * 2 <= count:
        power *= 2
    header = struct.pack(">IHHHH", 0x00010000, count, power * 16, power.bit_length() - 1, count * 16 - power * 16)
    offset = 12 + 16 * count
    directory, body = b"", b""
    for tag in tags:
        data = tables[tag]
        directory += struct.pack(">4sIII", tag, checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    font = bytearray(header + directory + body)
    head_at = offset + sum(len(tables[t]) + (-len(tables[t]) % 4) for t in tags[: tags.index(b"head")])
    struct.pack_into(">I", font, head_at + 8, (0xB1B0AFBA - checksum(bytes(font))) & 0xFFFFFFFF)
    with open(target, "wb") as out:
        out.write(font)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: bold-tahoma.py WINE_TAHOMA.TTF WINE_TAHOMABD.TTF OUT.TTF")
    main(sys.argv[1], sys.argv[2], sys.argv[3])
