#pragma once

#include <cstdint>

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
