#!/usr/bin/env python3
"""Writes platform/ScreenDebugFontGlyphs.cpp, the 1-bit glyph sheet of the
screen's frames-per-second counter, from an 8 x 16 X11 bitmap font.

Usage: tools/make_debug_font.py [font.pcf.gz] > platform/ScreenDebugFontGlyphs.cpp

The default font is Sony's 8x16 fixed font from Debian's xfonts-base, whose
licence (kept in the output, as it asks) allows copying and modifying it.

The sheet holds ASCII 32 to 127, 14 glyphs a row on a 9-pixel pitch, 7 rows
of 16 pixel rows; each pixel row is 128 bits in four 32-bit words, bit 0 of
a word being its leftmost pixel.
"""

import gzip
import struct
import sys

DEFAULT_FONT = "/usr/share/fonts/X11/misc/8x16.pcf.gz"

SONY_NOTICE = """\
Copyright 1989 by Sony Corp.

Permission to use, copy, modify, and distribute this software and its
documentation for any purpose and without fee is hereby granted, provided
that the above copyright notices appear in all copies and that both those
copyright notices and this permission notice appear in supporting
documentation, and that the name of Sony Corp. not be used in advertising
or publicity pertaining to distribution of the software without specific,
written prior permission. Sony Corp. makes no representations about the
suitability of this software for any purpose. It is provided "as is"
without express or implied warranty."""

GLYPH_WIDTH = 8
GLYPH_HEIGHT = 16
FIRST_CHAR = 32
LAST_CHAR = 127
GLYPHS_PER_ROW = 14
PITCH = 9
SHEET_ROWS = 7 * GLYPH_HEIGHT
WORDS_PER_ROW = 4

# PCF table types and format bits.
PCF_ACCELERATORS = 1 << 1
PCF_METRICS = 1 << 2
PCF_BITMAPS = 1 << 3
PCF_BDF_ENCODINGS = 1 << 5
PCF_BDF_ACCELERATORS = 1 << 8
PCF_BYTE_MASK = 1 << 2
PCF_BIT_MASK = 1 << 3
PCF_COMPRESSED_METRICS = 0x100


class Table:
    """One PCF table: its format word, then integers in the table's byte order."""

    def __init__(self, data, offset):
        self.data = data
        self.format = struct.unpack_from("<I", data, offset)[0]
        self.order = ">" if self.format & PCF_BYTE_MASK else "<"
        self.position = offset + 4

    def read(self, kind):
        value = struct.unpack_from(self.order + kind, self.data, self.position)[0]
        self.position += struct.calcsize(kind)
        return value


def read_tables(data):
    if data[:4] != b"\x01fcp":
        sys.exit("not a PCF font")
    count = struct.unpack_from("<I", data, 4)[0]
    tables = {}
    for i in range(count):
        kind, _, _, offset = struct.unpack_from("<IIII", data, 8 + 16 * i)
        tables[kind] = offset
    return tables


def read_metrics(table):
    metrics = []
    if table.format & PCF_COMPRESSED_METRICS:
        for _ in range(table.read("h")):
            values = [table.read("B") - 0x80 for _ in range(5)]
            metrics.append(values)
    else:
        for _ in range(table.read("i")):
            values = [table.read("h") for _ in range(6)]
            metrics.append(values[:5])
    return metrics  # left bearing, right bearing, width, ascent, descent


def read_bitmaps(table):
    count = table.read("i")
    offsets = [table.read("i") for _ in range(count)]
    sizes = [table.read("i") for _ in range(4)]
    start = table.position
    pad = 1 << (table.format & 3)
    unit = 1 << ((table.format >> 4) & 3)
    if not table.format & PCF_BIT_MASK or (unit > 1 and not table.format & PCF_BYTE_MASK):
        sys.exit("only fonts stored most significant bit first are supported")
    return table.data[start:start + sizes[table.format & 3]], offsets, pad


def read_encodings(table):
    first = table.read("h")
    last = table.read("h")
    first_byte1 = table.read("h")
    last_byte1 = table.read("h")
    table.read("h")  # default character
    if first_byte1 != 0 or last_byte1 != 0:
        sys.exit("only single-byte fonts are supported")
    indices = [table.read("H") for _ in range(last - first + 1)]
    return {first + i: index for i, index in enumerate(indices) if index != 0xFFFF}


def read_ascent(table):
    table.position += 8  # seven flags and a padding byte
    return table.read("i")


def glyph_cells(data):
    """Each character's 16 rows of 8 pixels, as lists of 0 and 1."""
    tables = read_tables(data)
    metrics = read_metrics(Table(data, tables[PCF_METRICS]))
    bitmap, offsets, pad = read_bitmaps(Table(data, tables[PCF_BITMAPS]))
    encoding = read_encodings(Table(data, tables[PCF_BDF_ENCODINGS]))
    accelerators = tables.get(PCF_BDF_ACCELERATORS, tables.get(PCF_ACCELERATORS))
    font_ascent = read_ascent(Table(data, accelerators))

    cells = {}
    for char in range(FIRST_CHAR, LAST_CHAR + 1):
        cell = [[0] * GLYPH_WIDTH for _ in range(GLYPH_HEIGHT)]
        cells[char] = cell
        if char not in encoding:
            continue
        glyph = encoding[char]
        left, right, _, ascent, descent = metrics[glyph]
        row_bytes = ((right - left + 7) // 8 + pad - 1) // pad * pad
        for row in range(ascent + descent):
            y = font_ascent - ascent + row
            if not 0 <= y < GLYPH_HEIGHT:
                continue
            for column in range(right - left):
                x = left + column
                byte = bitmap[offsets[glyph] + row * row_bytes + column // 8]
                if 0 <= x < GLYPH_WIDTH and byte & (0x80 >> (column % 8)):
                    cell[y][x] = 1
    return cells


def sheet_words(cells):
    sheet = [[0] * WORDS_PER_ROW for _ in range(SHEET_ROWS)]
    for char, cell in cells.items():
        glyph = char - FIRST_CHAR
        left = (glyph % GLYPHS_PER_ROW) * PITCH
        top = (glyph // GLYPHS_PER_ROW) * GLYPH_HEIGHT
        for y in range(GLYPH_HEIGHT):
            for x in range(GLYPH_WIDTH):
                if cell[y][x]:
                    column = left + x
                    sheet[top + y][column // 32] |= 1 << (column % 32)
    return sheet


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FONT
    with gzip.open(path) if path.endswith(".gz") else open(path, "rb") as font:
        data = font.read()
    sheet = sheet_words(glyph_cells(data))

    out = sys.stdout
    out.write("// Generated by tools/make_debug_font.py from Sony's 8x16 fixed font; do not\n")
    out.write("// edit. The font's notice, which its licence asks to keep with copies:\n//\n")
    for line in SONY_NOTICE.splitlines():
        out.write(("// " + line).rstrip() + "\n")
    out.write("\n#include \"platform/ScreenDebugFont.h\"\n\n")
    out.write("const uint32_t ScreenDebugFont::kSheet[ScreenDebugFont::kSheetRows][ScreenDebugFont::kWordsPerRow] = {\n")
    for row, words in enumerate(sheet):
        if row % GLYPH_HEIGHT == 0:
            first = FIRST_CHAR + (row // GLYPH_HEIGHT) * GLYPHS_PER_ROW
            last = min(first + GLYPHS_PER_ROW - 1, LAST_CHAR)
            out.write("    // characters %d to %d\n" % (first, last))
        out.write("    {" + ", ".join("0x%08X" % word for word in words) + "},\n")
    out.write("};\n")


if __name__ == "__main__":
    main()
