#pragma once

#include "tools/UsageProblem.h"

#include <cstdio>

// qbbtool text FONT TEXT OUT.png [options]: the text drawn with a glyph-sheet
// font (as cBitmapFont reads it) into a PNG just large enough for its
// glyphs, so that a font can be seen before it is used. Options:
//   --cell W H        cell size (default 48 56, the game's font)
//   --spacing N       letter spacing (default 2)
//   --space N         advance of a space (default 20)
//   --line-height N   distance of wrapped lines (default 60)
//   --wrap N          wrap width, 0 none (default 0)
//   --align N         line alignment: 0 left, 1 centred, 2 right (default 0)
//   --color RRGGBB    the glyphs' colour (default 000000)
//   --background RRGGBB  (default FFFFFF)
// Answers QbbTool's exit codes; messages go to err.
class TextCommand {
public:
    explicit TextCommand(std::FILE* messages)
        : err(messages)
    { }

    // argv holds FONT, TEXT, OUT.png and the options; false on wrong usage.
    // False on wrong usage; problem then names what is wrong, when it can.
    bool Parse(int argc, const char* const* argv, UsageProblem& problem);
    int Run();

private:
    std::FILE* err;
    const char* fontPath = nullptr;
    const char* text = nullptr;
    const char* outputPath = nullptr;
    int cellWidth = 48;
    int cellHeight = 56;
    int letterSpacing = 2;
    int spaceWidth = 20;
    int lineHeight = 60;
    int wrapWidth = 0;
    int alignment = 0;
    unsigned color = 0x000000;
    unsigned background = 0xFFFFFF;
};
