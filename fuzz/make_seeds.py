#!/usr/bin/env python3
"""Writes the seed corpora of bitmap_fuzz (one small valid file per tag and
per legacy layout, into fuzz/seeds/bitmap) and of archive_fuzz (small zip
archives of stored entries, into fuzz/seeds/archive). Run again after
changing it."""
import os
import struct
import zipfile

W, H = 5, 4
colors = b"".join(struct.pack("<H", (0x0841 * i) & 0xFFFF) for i in range(W * H))
alphas = bytes((i * 37) % 256 for i in range(W * H))


def i32(*values):
    return b"".join(struct.pack("<i", v) for v in values)


def u16(*values):
    return b"".join(struct.pack("<H", v) for v in values)


def modern(tag, count, *frames):
    return tag + i32(0, count) + b"".join(frames)


section_16bit = i32(W, H) + colors
section_alpha = i32(W, H) + alphas
section_16bit_alpha = i32(W, H) + colors + alphas
section_crop = i32(9, 8, 2, 3, W, H) + colors + alphas
legacy_crop = i32(9, 8) + u16(2, 3, W, H) + colors + alphas

# Bitmap_RLE8, rows of 5: a literal of 3 and a repeat of 2 (opaque), and a
# repeat of 5 (translucent).
opaque_rows = b"".join(bytes([0x83, 1, 2, 3, 0x02, 255]) for _ in range(H))
alpha_rows = b"".join(bytes([0x05, 128, 4]) for _ in range(H))
palette = u16(0xF800, 0x07E0, 0x001F, 0xFFFF, 0x7BEF)
section_rle8 = (u16(W + 2, H + 1, W, H) + bytes([5]) + palette + bytes([1])
                + i32(len(opaque_rows)) + opaque_rows + i32(len(alpha_rows)) + alpha_rows + u16(1, 1))

# Bitmap_RLE16: a record that wraps a row, and a translucent one.
opaque_records = u16(1, 6) + colors[:12]
alpha_records = u16(7, 2) + u16(0xFFFF) + bytes([100]) + u16(0x1234) + bytes([200])
section_rle16 = (i32(W + 1, H, W, H) + i32(len(opaque_records)) + opaque_records
                 + i32(len(alpha_records)) + alpha_records + i32(1, 0))

seeds = {
    "16bit": modern(b"QBB16BIT", 2, section_16bit, section_16bit),
    "16bitalpha": modern(b"QBB16BAL", 0, section_16bit_alpha),
    "crop": modern(b"QBB16BAC", 0, section_crop),
    "alpha": modern(b"QBBALPHA", 0, section_alpha),
    "rle8": modern(b"QBBRLE8B", 1, section_rle8),
    "rle16": modern(b"QBBRLE16", 0, section_rle16),
    "legacy-bm": b"QUIBB_BM" + i32(0) + section_16bit,
    "legacy-abm": b"QUIBB_ABM" + i32(0) + section_16bit_alpha,
    "legacy-am": b"QUIBB_AM" + i32(0) + section_alpha,
    "legacy-rle": b"QUIBB_RLE" + i32(0, 2) + section_rle8 + section_rle8,
    "legacy-rle16": b"QUIBB_RLE16" + i32(0) + section_rle16,
    "legacy-cabm": b"QUIBB_CABM" + i32(0) + legacy_crop,
}

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "bitmap")
os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name + ".qbb"), "wb") as f:
        f.write(data)


# Zip archives as zip -0 writes them: stored entries, folders, a comment.
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds", "archive")
os.makedirs(out, exist_ok=True)
archives = {
    "two-entries": ([("a.bin", b"abc"), ("Texture/B.qbb", seeds["16bit"])], b""),
    "folders": ([("Fonts/", b""), ("Fonts/Font.xml", b"<font/>"), ("Data/", b"")], b""),
    "commented": ([("Honeylines.xml", b"<lines/>")], b"made for the fuzzer"),
    "empty": ([], b""),
}
for name, (entries, comment) in archives.items():
    path = os.path.join(out, name + ".zip")
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as archive:
        archive.comment = comment
        for entry, data in entries:
            info = zipfile.ZipInfo(entry, date_time=(2024, 1, 1, 0, 0, 0))
            archive.writestr(info, data)
