#pragma once

#include <cstdint>

// A PCM test signal in which every frame tells its number: channel 0 counts
// frames modulo 30011, channel 1 counts the rounds. No frame is silent, so
// what a device plays shows which frame it came from.
inline int16_t PcmPattern(int64_t frame, int channel)
{
    return int16_t(channel == 0 ? frame % 30011 + 1 : frame / 30011 + 1);
}
