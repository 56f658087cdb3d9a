/*
 * Renders the printable ASCII characters of a font face with FreeType into an RGBA PNG sheet of 16
 * by 6 cells, one character per cell in code order, and reports three reference lines. Parse must
 * fill the face and sheet paths and the optional pixel size and cell size before Run uses them.
 * Run places every glyph against one base line shared by all cells, refuses glyphs that cross the
 * cell margin, and marks the cap-height, x-height and base lines with a marker pixel. It then
 * encodes and writes the sheet. Every failure is reported on err and returns the unreadable exit
 * code.
 */
#include "tools/FontCommand.h"

#include <cstring>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "render/PngWriter.h"
#include "tools/OutputFile.h"
#include "tools/QbbTool.h"

namespace {

constexpr int kColumns = 16;
constexpr int kRows = 6;
// Codes 32 to 127 are 96 cells, exactly 16 by 6; the render loop takes only the codes strictly
// between, so the first and last cells stay transparent.
constexpr int kFirst = 32;
constexpr int kLast = 127;
// Glyphs keep this far from their cell's edges, so that no pixel of one
// cell is taken for part of its neighbour.
constexpr int kMargin = 1;
// The RGBA pixel written at the left edge of each reference row.
constexpr uint8_t kMarker[4] = {255, 0, 255, 255};

// The row, from the top of the cell, on which the glyph's top pixel lies
// when the base line is at row 0: minus its height above the base line.
int TopAboveBase(FT_Face face, char character)
{
    // A character that fails to load counts as having no height, which puts its line on the base
    // line and later fails the order check.
    if (FT_Load_Char(face, FT_ULong(character), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return 0;
    }
    return face->glyph->bitmap_top;
}

} // namespace

bool FontCommand::Parse(int argc, const char* const* argv, UsageProblem& problem)
{
    if (argc < 2) {
        // Fewer than the two paths fails without recording a problem.
        return false;
    }
    facePath = argv[0];
    sheetPath = argv[1];
    for (int i = 2; i < argc; ++i) {
        bool good = false;
        const char* option = argv[i];
        // A missing value is passed to problem.Number as null.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(option, "--size") == 0) {
            good = problem.Number(option, value, 1, 1024, pixelSize);
            ++i;
        } else if (std::strcmp(option, "--cell") == 0) {
            // The minimum of 2 * kMargin + 1, that is 3, leaves at least one pixel inside the
            // margins; both of the option's numbers are consumed.
            good = problem.Number(option, value, 2 * kMargin + 1, 1024, cellWidth) &&
                problem.Number(
                    option, i + 2 < argc ? argv[i + 2] : nullptr, 2 * kMargin + 1, 1024, cellHeight);
            i += 2;
        } else {
            // good stays false, so any unknown option ends the parse.
            problem.Unknown(option);
        }
        if (!good) {
            return false;
        }
    }
    return true;
}

int FontCommand::Run()
{
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0) {
        std::fputs("qbbtool: FreeType cannot start\n", err);
        return QbbTool::kExitUnreadable;
    }
    if (FT_New_Face(library, facePath, 0, &face) != 0) {
        FT_Done_FreeType(library);
        std::fprintf(err, "qbbtool: %s: FreeType cannot read this face\n", facePath);
        return QbbTool::kExitUnreadable;
    }
    // A width of 0 tells FreeType to use the same size as the height.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));

    // The base line sits so that the face's ascent and descent are centred
    // in the cell.
    const int ascent = int(face->size->metrics.ascender >> 6);
    // The descender is negative in 26.6 fixed point; shifting by 6 gives whole pixels and negating
    // gives a positive depth.
    const int descent = int(-(face->size->metrics.descender >> 6));
    // For example, a cell 20 high with ascent 12 and descent 4 gives a base line of (20 - 16) / 2
    // + 12 = 14. If 'H' rises 10 above it, the cap-height line is row 4.
    const int baseLine = (cellHeight - ascent - descent) / 2 + ascent;
    const int topLine = baseLine - TopAboveBase(face, 'H');
    const int middleLine = baseLine - TopAboveBase(face, 'x');

    const int width = kColumns * cellWidth;
    const int height = kRows * cellHeight;
    std::vector<uint8_t> sheet(size_t(width) * height * 4, 0);
    bool fits = true;
    for (int c = kFirst + 1; c < kLast; ++c) {
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
            std::fprintf(err, "qbbtool: the face has no glyph for '%c'\n", c);
            fits = false;
            continue;
        }
        const FT_Bitmap& glyph = face->glyph->bitmap;
        // For example, 'A' (65) is cell 33: column 33 % 16 = 1 and row 33 / 16 = 2.
        const int cellX = ((c - kFirst) % kColumns) * cellWidth;
        const int cellY = ((c - kFirst) / kColumns) * cellHeight;
        // Centres horizontally. This goes negative for a glyph wider than the cell, which the
        // margin check then refuses.
        const int left = (cellWidth - int(glyph.width)) / 2;
        const int top = baseLine - face->glyph->bitmap_top;
        // Every glyph must keep kMargin clear pixels on all four sides of its cell.
        if (left < kMargin || top < kMargin || left + int(glyph.width) > cellWidth - kMargin ||
            top + int(glyph.rows) > cellHeight - kMargin) {
            std::fprintf(err, "qbbtool: '%c' does not fit in its cell\n", c);
            fits = false;
            continue;
        }
        for (unsigned row = 0; row < glyph.rows; ++row) {
            for (unsigned column = 0; column < glyph.width; ++column) {
                // Rows are read with the bitmap's pitch as their stride. Colour is white wherever
                // there is any coverage, and alpha carries the coverage itself.
                const uint8_t coverage = glyph.buffer[row * unsigned(glyph.pitch) + column];
                uint8_t* pixel =
                    &sheet[(size_t(cellY + top + int(row)) * width + cellX + left + int(column)) * 4];
                pixel[0] = pixel[1] = pixel[2] = coverage ? 255 : 0;
                pixel[3] = coverage;
            }
        }
    }
    // Every missing or oversized glyph is reported before the run fails, not just the first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!fits) {
        return QbbTool::kExitUnreadable;
    }
    // The lines must run top to bottom as cap height, x-height, base line, all inside the cell.
    if (!(0 <= topLine && topLine < middleLine && middleLine < baseLine && baseLine < cellHeight)) {
        std::fputs("qbbtool: the reference lines do not fall inside the cell in order\n", err);
        return QbbTool::kExitUnreadable;
    }
    for (int line : {topLine, middleLine, baseLine}) {
        // The markers go in column 0 of the top row of cells, which is the blank cell for code 32,
        // so no glyph pixel is overwritten.
        std::memcpy(&sheet[size_t(line) * width * 4], kMarker, 4);
    }

    std::vector<uint8_t> png;
    std::string error;
    // problem text from whichever step fails, encoding or writing, arrives in error.
    if (!EncodePng(width, height, sheet.data(), png, error) ||
        !OutputFile::WriteWhole(sheetPath, png.data(), png.size(), error)) {
        std::fprintf(err, "qbbtool: %s\n", error.c_str());
        return QbbTool::kExitUnreadable;
    }
    std::fprintf(out,
                 "%s: cap height line %d, x-height line %d, base line %d\n",
                 sheetPath,
                 topLine,
                 middleLine,
                 baseLine);
    return QbbTool::kExitDone;
}
