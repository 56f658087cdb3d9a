#pragma once

#include <cstdint>

// Red in bits 15-11, green 10-5, blue 4-0; r and b run 0..31, g 0..63.
inline uint16_t Pack565(unsigned r, unsigned g, unsigned b)
{
    return uint16_t((r << 11) | (g << 5) | b);
}

// 0xAARRGGBB reduced to RGB565 by keeping the top 5, 6 and 5 bits of red,
// green and blue (truncated, not rounded); alpha is dropped.
inline uint16_t Truncate565(uint32_t argb)
{
    return uint16_t(((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x001F));
}

// Two ways back to 8 bits a channel. Widening repeats the top bits into the
// low ones, as a display shows a 16-bit picture: white stays 255, 255, 255.
inline unsigned WidenRed565(uint16_t c)
{
    const unsigned r = unsigned(c) >> 11;
    return (r << 3) | (r >> 2);
}
inline unsigned WidenGreen565(uint16_t c)
{
    const unsigned g = (unsigned(c) >> 5) & 0x3F;
    return (g << 2) | (g >> 4);
}
inline unsigned WidenBlue565(uint16_t c)
{
    const unsigned b = unsigned(c) & 0x1F;
    return (b << 3) | (b >> 2);
}
// 0xFFRRGGBB of widened channels.
inline uint32_t Widen565(uint16_t c)
{
    return 0xFF000000u | (WidenRed565(c) << 16) | (WidenGreen565(c) << 8) | WidenBlue565(c);
}
// Expanding moves each channel to the top of its byte and leaves the low
// bits 0, as the engine's own 32-bit conversion does: white becomes 248,
// 252, 248. 0xFFRRGGBB.
inline uint32_t Expand565(uint16_t c)
{
    return 0xFF000000u | ((c & 0xF800u) << 8) | ((c & 0x07E0u) << 5) | ((c & 0x001Fu) << 3);
}

// The pixel arithmetic every kernel shares. Both divide by a power of two
// instead of by 255, 31 or 63: cheaper, and the exact results (including
// their truncation) are part of how the engine's pictures look.

// Destination d blended towards source s with weight a (3..252 in use),
// each channel (d * (255 - a) + s * a) >> 8, truncated.
inline uint16_t BlendChannels565(uint16_t d, uint16_t s, unsigned a)
{
    const unsigned n = 255 - a;
    const unsigned r = (unsigned(d) >> 11) * n + (unsigned(s) >> 11) * a;
    const unsigned g = ((unsigned(d) >> 5) & 0x3F) * n + ((unsigned(s) >> 5) & 0x3F) * a;
    const unsigned b = (unsigned(d) & 0x1F) * n + (unsigned(s) & 0x1F) * a;
    return uint16_t(((r >> 8) << 11) | ((g >> 8) << 5) | (b >> 8));
}

// The blend with its thresholds: weights up to 2 keep d and from 253 give
// s, so the near-transparent and near-opaque ends are exact.
inline uint16_t Blend565(uint16_t d, uint16_t s, unsigned a)
{
    if (a <= 2) {
        return d;
    }
    return a >= 253 ? s : BlendChannels565(d, s, a);
}

// Source s tinted by c, channel by channel s * c / 32 (or / 64 for green);
// white tinted by white is therefore 0xF7DE, which is why 0xFFFF means
// "no tint" to the drawing calls rather than being applied.
inline uint16_t Modulate565(uint16_t s, uint16_t c)
{
    const unsigned r = ((unsigned(s) >> 11) * (unsigned(c) >> 11)) >> 5;
    const unsigned g = (((unsigned(s) >> 5) & 0x3F) * ((unsigned(c) >> 5) & 0x3F)) >> 6;
    const unsigned b = ((unsigned(s) & 0x1F) * (unsigned(c) & 0x1F)) >> 5;
    return uint16_t((r << 11) | (g << 5) | b);
}
