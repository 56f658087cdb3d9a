#!/usr/bin/env python3
"""Writes a TGA file from raw RGBA bytes, in the layouts ImageMagick does not
write itself: top-to-bottom and right-to-left rows, 15-bit pixels, colour
maps with an origin or 16- and 32-bit entries, run-length packets across
rows, an image ID, and the TGA 2.0 footer with an extension area.

usage: write_tga.py IN.rgba WIDTH HEIGHT OUT.tga --type N --depth N [options]
"""
import argparse
import struct

p = argparse.ArgumentParser()
p.add_argument("rgba")
p.add_argument("width", type=int)
p.add_argument("height", type=int)
p.add_argument("out")
p.add_argument("--type", type=int, required=True, choices=[1, 2, 3, 9, 10, 11])
p.add_argument("--depth", type=int, required=True)
p.add_argument("--top", action="store_true", help="rows top to bottom (descriptor bit 5)")
p.add_argument("--right", action="store_true", help="rows right to left (descriptor bit 4)")
p.add_argument("--alpha-bits", type=int, default=None)
p.add_argument("--map-bits", type=int, default=24)
p.add_argument("--map-origin", type=int, default=0)
p.add_argument("--unused-map", action="store_true", help="a colour map on a true-colour image")
p.add_argument("--id", default="")
p.add_argument("--footer", action="store_true")
p.add_argument("--attributes", type=int, default=None, help="extension area attributes type")
a = p.parse_args()

raw = open(a.rgba, "rb").read()
w, h = a.width, a.height
assert len(raw) == w * h * 4
pixels = [tuple(raw[i:i + 4]) for i in range(0, len(raw), 4)]


def encode(rgba, bits):
    r, g, b, al = rgba
    if bits == 32:
        return bytes((b, g, r, al))
    if bits == 24:
        return bytes((b, g, r))
    if bits in (15, 16):
        word = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)
        return struct.pack("<H", word)
    raise SystemExit("bad bits")


base = a.type & 7
color_map = b""
map_length = 0
if base == 1:
    palette = sorted(set(pixels))
    assert len(palette) + a.map_origin <= 256, "too many colours for a map"
    index = {c: i + a.map_origin for i, c in enumerate(palette)}
    color_map = b"".join(encode(c, a.map_bits) for c in palette)
    map_length = len(palette)
    values = [bytes((index[c],)) for c in pixels]
elif base == 3:
    if a.depth == 16:
        values = [bytes((c[0], c[3])) for c in pixels]
    else:
        values = [bytes((c[0],)) for c in pixels]
else:
    values = [encode(c, a.depth) for c in pixels]
    if a.unused_map:
        color_map = b"".join(encode((i, 255 - i, i // 2, 255), a.map_bits) for i in range(7))
        map_length = 7

rows = [values[y * w:(y + 1) * w] for y in range(h)]
if not a.top:
    rows.reverse()
if a.right:
    rows = [list(reversed(r)) for r in rows]
stream = [v for r in rows for v in r]

if a.type & 8:
    # One flat stream of packets: runs of equal pixels up to 128, raw
    # stretches up to 128, crossing row ends as many writers do.
    data = bytearray()
    i = 0
    while i < len(stream):
        run = 1
        while i + run < len(stream) and run < 128 and stream[i + run] == stream[i]:
            run += 1
        if run > 1:
            data += bytes((0x80 | (run - 1),)) + stream[i]
            i += run
            continue
        j = i
        while j < len(stream) and j - i < 128 and (j + 1 >= len(stream) or stream[j + 1] != stream[j]):
            j += 1
        j = max(j, i + 1)
        data += bytes((j - i - 1,)) + b"".join(stream[i:j])
        i = j
else:
    data = b"".join(stream)

alpha_bits = a.alpha_bits
if alpha_bits is None:
    alpha_bits = 8 if (a.depth == 32 or (base == 3 and a.depth == 16)) else 0
descriptor = alpha_bits | (0x20 if a.top else 0) | (0x10 if a.right else 0)
image_id = a.id.encode()
header = struct.pack("<BBBHHBHHHHBB", len(image_id), 1 if map_length else 0, a.type,
                     a.map_origin if map_length else 0, map_length,
                     a.map_bits if map_length else 0, 0, 0, w, h, a.depth, descriptor)
out = header + image_id + color_map + bytes(data)
if a.footer:
    extension = b""
    if a.attributes is not None:
        extension = bytearray(495)
        struct.pack_into("<H", extension, 0, 495)
        extension[426:426 + 10] = b"write_tga\0"
        extension[494] = a.attributes
    offset = len(out) if extension else 0
    out += bytes(extension) + struct.pack("<II", offset, 0) + b"TRUEVISION-XFILE.\0"
open(a.out, "wb").write(out)
