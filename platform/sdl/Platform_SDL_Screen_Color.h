#pragma once

#include <cstdint>

#include "render/Rgb565.h"

// RGB565 pixels turned into the window's pixels. The technologies convert
// themselves, in the same pass as scaling and modulation, instead of through
// SDL's conversion, whose green is one off (0x07E0 becomes 254).
struct Platform_SDL_Screen_Color {
    static constexpr uint16_t kNoModulation = 0xFFFF;

    // The engine's expansion to 32 bits (0xAARRGGBB): each channel shifted to
    // the top of its byte, low bits 0, alpha 0xFF; white becomes 248, 252, 248.
    static uint32_t Expand(uint16_t color)
    {
        return 0xFF000000u | ((color & 0xF800u) << 8) | ((color & 0x07E0u) << 5) | ((color & 0x001Fu) << 3);
    }

    // Channels widened to 8 bits by repeating their top bits, as a 16-bit
    // picture is shown by a display or sampled by a texture unit: white stays white.
    static unsigned WidenRed(uint16_t color)
    {
        unsigned r = color >> 11;
        return (r << 3) | (r >> 2);
    }
    static unsigned WidenGreen(uint16_t color)
    {
        unsigned g = (color >> 5) & 0x3Fu;
        return (g << 2) | (g >> 4);
    }
    static unsigned WidenBlue(uint16_t color)
    {
        unsigned b = color & 0x1Fu;
        return (b << 3) | (b >> 2);
    }

    // Each channel multiplied by the modulate colour's, truncated; 0xFFFF
    // leaves the pixel as it is.
    static uint16_t Modulate(uint16_t color, uint16_t modulate)
    {
        return modulate == kNoModulation ? color : Modulate565(color, modulate);
    }

    // Writes count destination pixels from one source row, each source pixel
    // repeated scale times (count may end inside a repetition), modulated and
    // then converted by convert.
    template <typename Pixel, typename Convert>
    static void WriteRow(Pixel* destination, int count, const uint16_t* source, int scale, uint16_t modulate,
                         Convert convert)
    {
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
