#!/usr/bin/env python3
"""Compares the PAM picture_dump wrote with a reference decoder's output.

compare.py OURS.pam REFERENCE [ALPHA.pgm] [--sample W H] [--at X Y] [--over RRGGBB]
REFERENCE is a PNM/PAM file (any maxval: 16-bit samples compare by their
high byte, fewer bits scaled to 8) or raw RGB bytes named *.rgb (with
--size W H). Pixels transparent in both compare by alpha alone. --sample
samples the reference as the preview does (the pixel at the middle of each
part) before comparing; --at places the reference at X, Y in ours (a frame
on a larger canvas); --over composes the reference over that colour, as
the conversion does, where ours is opaque (a bitmap), the places outside
the reference that colour."""
import sys


def read_netpbm(path):
    data = open(path, "rb").read()
    magic = data[:2]
    pos = 2
    if magic == b"P7":
        header = {}
        end = data.index(b"ENDHDR\n")
        for line in data[3:end].decode().splitlines():
            if line.strip():
                key, value = line.split(None, 1)
                header[key] = value
        width, height = int(header["WIDTH"]), int(header["HEIGHT"])
        depth, maxval = int(header["DEPTH"]), int(header["MAXVAL"])
        pos = end + 7
    else:
        fields = []
        while len(fields) < (2 if magic == b"P4" else 3):
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(int(data[start:pos]))
        pos += 1
        if magic == b"P4":  # bitmap: a set bit is black
            width, height = fields
            stride = (width + 7) // 8
            return width, height, 1, [0 if data[pos + y * stride + x // 8] >> (7 - x % 8) & 1 else 255
                                      for y in range(height) for x in range(width)]
        width, height, maxval = fields
        depth = {b"P5": 1, b"P6": 3}[magic]
    size = 2 if maxval > 255 else 1
    values = []
    for i in range(width * height * depth):
        v = int.from_bytes(data[pos + i * size:pos + (i + 1) * size], "big")
        values.append(v >> 8 if maxval == 65535 else v * 255 // maxval)
    return width, height, depth, values


def rgba_of(width, height, depth, values, alpha=None):
    out = []
    for i in range(width * height):
        px = values[i * depth:(i + 1) * depth]
        if depth == 1:
            px = [px[0]] * 3 + [255]
        elif depth == 2:
            px = [px[0]] * 3 + [px[1]]
        elif depth == 3:
            px = list(px) + [255]
        if alpha is not None:
            px[3] = alpha[i]
        out.append(px)
    return out


def main():
    args = sys.argv[1:]
    options = {}
    for flag in ("--sample", "--at", "--size"):
        if flag in args:
            i = args.index(flag)
            options[flag] = (int(args[i + 1]), int(args[i + 2]))
            del args[i:i + 3]
    over = None
    if "--over" in args:
        i = args.index("--over")
        over = int(args[i + 1], 16)
        del args[i:i + 2]
    ow, oh, od, ours = read_netpbm(args[0])
    ours = rgba_of(ow, oh, od, ours)
    if args[1].endswith(".rgb"):
        rw, rh = options["--size"]
        raw = open(args[1], "rb").read()
        ref = rgba_of(rw, rh, 3, list(raw))
    else:
        rw, rh, rd, values = read_netpbm(args[1])
        alpha = read_netpbm(args[2])[3] if len(args) > 2 else None
        ref = rgba_of(rw, rh, rd, values, alpha)
    if "--sample" in options:
        sw, sh = options["--sample"]
        ref = [ref[((2 * y + 1) * rh // (2 * sh)) * rw + (2 * x + 1) * rw // (2 * sw)]
               for y in range(sh) for x in range(sw)]
        rw, rh = sw, sh
    ax, ay = options.get("--at", (0, 0))
    if over is not None:
        back = [over >> 16 & 255, over >> 8 & 255, over & 255]
        ref = [[(p[c] * p[3] + back[c] * (255 - p[3]) + 127) // 255 for c in range(3)] + [255] for p in ref]
        for y in range(oh):
            for x in range(ow):
                inside = ax <= x < ax + rw and ay <= y < ay + rh
                if not inside and ours[y * ow + x] != back + [255]:
                    sys.exit(f"pixel {x},{y} outside the reference: ours {ours[y * ow + x]}, not the background")
    if ax == 0 and ay == 0 and (rw, rh) != (ow, oh):
        sys.exit(f"size {ow}x{oh}, the reference's {rw}x{rh}")
    bad = 0
    for y in range(rh):
        for x in range(rw):
            a, b = ours[(y + ay) * ow + x + ax], ref[y * rw + x]
            same = a == b or (a[3] == 0 and b[3] == 0)
            if not same:
                if bad < 5:
                    print(f"pixel {x},{y}: ours {a}, the reference's {b}")
                bad += 1
    if bad:
        sys.exit(f"{bad} pixels differ")


main()
