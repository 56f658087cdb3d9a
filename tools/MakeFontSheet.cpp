// make_font_sheet: renders a TrueType or OpenType face with FreeType into a
// glyph sheet for cBitmapFont.
//
//   make_font_sheet FACE.ttf OUT.png [--pixel-size N] [--cell W H]
//
// The sheet is 16 x 6 cells (ASCII 32 to 127): white glyphs whose alpha is
// FreeType's anti-aliased coverage, each centred in its cell on a common
// base line, and in column 0 of the space cell three magenta marker pixels
// on the cap-height line (top), the x-height line (middle) and the base
// line. No glyph pixel is magenta, so the font can find and hide them.
// Fails, saying which, when a glyph does not fit inside its cell.
//
// data/Fonts/Font.png is made with the defaults from Debian's Comfortaa Bold:
//   make_font_sheet /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf data/Fonts/Font.png

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "render/PngWriter.h"

namespace {

constexpr int kColumns = 16;
constexpr int kRows = 6;
constexpr int kFirst = 32;
constexpr int kLast = 127;
// Glyphs keep this far from their cell's edges, so that no pixel of one
// cell is taken for part of its neighbour.
constexpr int kMargin = 1;
constexpr uint8_t kMarker[4] = {255, 0, 255, 255};

struct Options {
    const char* face = nullptr;
    const char* output = nullptr;
    int pixelSize = 30;
    int cellWidth = 48;
    int cellHeight = 56;
};

bool ParseArgs(int argc, char** argv, Options& options)
{
    if (argc < 3) {
        return false;
    }
    options.face = argv[1];
    options.output = argv[2];
    for (int i = 3; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pixel-size") == 0 && i + 1 < argc) {
            options.pixelSize = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--cell") == 0 && i + 2 < argc) {
            options.cellWidth = std::atoi(argv[++i]);
            options.cellHeight = std::atoi(argv[++i]);
        } else {
            return false;
        }
    }
    return options.pixelSize > 0 && options.cellWidth > 2 * kMargin && options.cellHeight > 2 * kMargin &&
        options.cellWidth <= 1024 && options.cellHeight <= 1024;
}

// The row, from the top of the cell, on which the glyph's top pixel lies
// when the base line is at row 0: minus its height above the base line.
int TopAboveBase(FT_Face face, char character)
{
    if (FT_Load_Char(face, FT_ULong(character), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return 0;
    }
    return face->glyph->bitmap_top;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        std::fputs("usage: make_font_sheet FACE.ttf OUT.png [--pixel-size N] [--cell W H]\n", stderr);
        return 2;
    }
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, options.face, 0, &face) != 0) {
        std::fprintf(stderr, "make_font_sheet: %s: FreeType cannot read this face\n", options.face);
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(options.pixelSize));

    // The base line sits so that the face's ascent and descent are centred
    // in the cell.
    const int ascent = int(face->size->metrics.ascender >> 6);
    const int descent = int(-(face->size->metrics.descender >> 6));
    const int baseLine = (options.cellHeight - ascent - descent) / 2 + ascent;
    const int topLine = baseLine - TopAboveBase(face, 'H');
    const int middleLine = baseLine - TopAboveBase(face, 'x');

    const int width = kColumns * options.cellWidth;
    const int height = kRows * options.cellHeight;
    std::vector<uint8_t> sheet(size_t(width) * height * 4, 0);
    bool fits = true;
    for (int c = kFirst + 1; c < kLast; ++c) {
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
            std::fprintf(stderr, "make_font_sheet: the face has no glyph for '%c'\n", c);
            fits = false;
            continue;
        }
        const FT_Bitmap& glyph = face->glyph->bitmap;
        const int cellX = ((c - kFirst) % kColumns) * options.cellWidth;
        const int cellY = ((c - kFirst) / kColumns) * options.cellHeight;
        const int left = (options.cellWidth - int(glyph.width)) / 2;
        const int top = baseLine - face->glyph->bitmap_top;
        if (left < kMargin || top < kMargin || left + int(glyph.width) > options.cellWidth - kMargin ||
            top + int(glyph.rows) > options.cellHeight - kMargin) {
            std::fprintf(stderr, "make_font_sheet: '%c' does not fit in its cell\n", c);
            fits = false;
            continue;
        }
        for (unsigned row = 0; row < glyph.rows; ++row) {
            for (unsigned column = 0; column < glyph.width; ++column) {
                const uint8_t coverage = glyph.buffer[row * unsigned(glyph.pitch) + column];
                uint8_t* pixel =
                    &sheet[(size_t(cellY + top + int(row)) * width + cellX + left + int(column)) * 4];
                pixel[0] = pixel[1] = pixel[2] = coverage ? 255 : 0;
                pixel[3] = coverage;
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!fits) {
        return 1;
    }
    if (!(0 <= topLine && topLine < middleLine && middleLine < baseLine && baseLine < options.cellHeight)) {
        std::fputs("make_font_sheet: the reference lines do not fall inside the cell in order\n", stderr);
        return 1;
    }
    for (int line : {topLine, middleLine, baseLine}) {
        std::memcpy(&sheet[size_t(line) * width * 4], kMarker, 4);
    }

    std::string error;
    if (!WritePng(options.output, width, height, sheet.data(), error)) {
        std::fprintf(stderr, "make_font_sheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: cap height line %d, x-height line %d, base line %d\n",
                options.output,
                topLine,
                middleLine,
                baseLine);
    return 0;
}
