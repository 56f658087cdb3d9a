#pragma once

#include <cstdint>
#include <string>

// A minimal ProTracker module ("M.K.", 4 channels): one pattern of 64 rows
// whose first row starts sample 1 at C-3 (period 214) on channel 0; the
// sample is one looping cycle of a 32-byte square wave. At the default
// speed 6 and 125 BPM the pattern lasts 64 x 6 x 20 ms = 7.68 s, and the
// note sounds at 7093789 / (2 x 214) / 32 = 518 Hz.
inline std::string MinimalModule()
{
    auto be16 = [](int value) { return std::string{char(value >> 8), char(value)}; };
    std::string bytes = std::string("quibb test module") + std::string(3, '\0');
    // Sample 1: 16 words, finetune 0, volume 64, looping over all 16 words.
    bytes +=
        std::string("square") + std::string(16, '\0') + be16(16) + char(0) + char(64) + be16(0) + be16(16);
    for (int i = 1; i < 31; ++i)
        bytes += std::string(22, '\0') + be16(0) + char(0) + char(0) + be16(0) + be16(1);
    bytes += char(1); // song length: one position
    bytes += char(0x7F);
    bytes += std::string(128, '\0'); // every position plays pattern 0
    bytes += "M.K.";
    std::string pattern(64 * 4 * 4, '\0');
    // Row 0, channel 0: sample 1 (high nibble 0), period 214, sample low nibble 1, no effect.
    pattern[0] = char(214 >> 8);
    pattern[1] = char(214 & 0xFF);
    pattern[2] = char(0x10);
    bytes += pattern;
    for (int i = 0; i < 32; ++i)
        bytes += char(i < 16 ? 100 : -100);
    return bytes;
}
