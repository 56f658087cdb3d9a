#pragma once

#include "tools/UsageProblem.h"

#include <cstdio>

// qbbtool font FACE.ttf OUT.png [--cell W H] [--size PX]: renders a TrueType
// or OpenType face with FreeType into a glyph sheet for cBitmapFont. The
// sheet is 16 x 6 cells (ASCII 32 to 127): white glyphs whose alpha is
// FreeType's anti-aliased coverage, each centred in its cell on a common
// base line, and in column 0 of the space cell three magenta marker pixels
// on the cap-height line (top), the x-height line (middle) and the base
// line. No glyph pixel is magenta, so the font can find and hide them.
// Fails, saying which, when a glyph does not fit inside its cell.
//   --cell W H   cell size (default 48 56)
//   --size PX    FreeType's pixel size (default 30)
// data/Fonts/Font.png is made with the defaults from Debian's Comfortaa Bold.
// Answers QbbTool's exit codes; the lines it found go to out, messages to err.
class FontCommand {
public:
    FontCommand(std::FILE* output, std::FILE* messages)
        : out(output)
        , err(messages)
    { }

    // argv holds FACE, OUT.png and the options; false on wrong usage.
    // False on wrong usage; problem then names what is wrong, when it can.
    bool Parse(int argc, const char* const* argv, UsageProblem& problem);
    int Run();

private:
    std::FILE* out;
    std::FILE* err;
    const char* facePath = nullptr;
    const char* sheetPath = nullptr;
    int pixelSize = 30;
    int cellWidth = 48;
    int cellHeight = 56;
};
