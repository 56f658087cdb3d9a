#pragma once

#include <cstdint>

#include "render/BlitKernels.h"
#include "render/Rgb565.h"

// RGB565 pixels turned into the window's pixels, for the presentation
// technologies of every backend. They convert in the same pass as scaling and
// modulation, instead of through the system's conversion, which may round
// differently (SDL's makes green 0x07E0 into 254).
struct ScreenColor {
    static constexpr uint16_t kNoModulation = 0xFFFF;

    // Converters for WriteRow. They are function objects, so that each row
    // loop is compiled with its conversion inlined.

    // A 16-bit RGB565 display: the pixels as they are.
    struct Keep {
        static constexpr bool wholeRows = false;
        uint16_t operator()(uint16_t color) const { return color; }
    };

    // A 32-bit display, 0xAARRGGBB: each channel shifted up, the low bits 0.
    struct Expand {
        static constexpr bool wholeRows = true;
        uint32_t operator()(uint16_t color) const { return Expand565(color); }
        static void Row(uint32_t* target, const uint16_t* source, size_t count, uint16_t modulate)
        {
            ExpandRow565(target, source, count, modulate);
        }
    };

    // Each channel multiplied by the modulate colour's, truncated; 0xFFFF
    // leaves the pixel as it is.
    static uint16_t Modulate(uint16_t color, uint16_t modulate)
    {
        return modulate == kNoModulation ? color : Modulate565(color, modulate);
    }

    // Writes count destination pixels from one source row, each source pixel
    // repeated scale times (count may end inside a repetition), modulated and
    // then converted by convert.
    // A converter with whole-row kernels (wholeRows) converts an unenlarged
    // row through them, many pixels per instruction.
    template <typename Pixel, typename Convert>
    static void WriteRow(Pixel* destination, int count, const uint16_t* source, int scale, uint16_t modulate,
                         Convert convert)
    {
        if constexpr (Convert::wholeRows) {
            if (scale == 1) {
                Convert::Row(destination, source, static_cast<size_t>(count), modulate);
                return;
            }
        }
        if (scale == 1 && modulate == kNoModulation) {
            for (int x = 0; x < count; ++x)
                destination[x] = convert(source[x]);
            return;
        }
        if (scale == 1) {
            for (int x = 0; x < count; ++x)
                destination[x] = convert(Modulate565(source[x], modulate));
            return;
        }
        int x = 0;
        for (int i = 0; x < count; ++i) {
            Pixel pixel = convert(Modulate(source[i], modulate));
            for (int k = 0; k < scale && x < count; ++k)
                destination[x++] = pixel;
        }
    }
};
