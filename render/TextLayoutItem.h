#pragma once

#include <cstdint>

// One character of a laid-out text. For a glyph, after layout, (x, y) is the
// top-left corner of its box in the target; for any other character it is
// the pen position on its line.
struct TextLayoutItem {
    bool visible = false; // the character has a glyph
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0; // the advance
    uint8_t character = 0;
    int32_t line = 0; // from 0
};
