#include "core/Random.h"

namespace {
// The multiplier and increment of the generator's reference implementation.
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
constexpr uint64_t kIncrement = 1442695040888963407ULL;
} // namespace

void Random::Seed(uint32_t seed)
{
    state = 0;
    Next();
    state += seed;
    Next();
}

uint32_t Random::Next()
{
    const uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    // The top 5 bits choose a rotation of the xor-folded middle bits.
    const uint32_t folded = uint32_t(((old >> 18) ^ old) >> 27);
    const uint32_t rotation = uint32_t(old >> 59);
    return (folded >> rotation) | (folded << ((32 - rotation) & 31));
}

// A plain modulo would favour the low values whenever count does not divide
// 2^32; results from the incomplete last span are drawn again instead.
int Random::Below(int count)
{
    if (count <= 0)
        return 0;
    const uint32_t bound = uint32_t(count);
    const uint32_t threshold = (0u - bound) % bound; // 2^32 mod bound
    for (;;) {
        const uint32_t value = Next();
        if (value >= threshold)
            return int(value % bound);
    }
}
