#pragma once

#include <cstdint>

// A small pseudo-random generator (PCG32: a 64-bit linear congruential state
// whose top bits are permuted into each result). The same seed gives the
// same numbers on every system and compiler, which a replayed run needs;
// the C library's rand differs from one runtime to the next.
class Random {
public:
    explicit Random(uint32_t seed = 0) { Seed(seed); }

    void Seed(uint32_t seed);
    uint32_t Next();
    // Uniform over 0 to count - 1; 0 when count is not above 0.
    int Below(int count);

private:
    uint64_t state = 0;
};
