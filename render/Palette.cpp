#include "render/Palette.h"

#include <algorithm>

namespace {

// A channel of a colour and its range, in steps of the same size for all
// three: red and blue count double, as they have half green's levels.
int Channel(uint16_t color, int channel)
{
    switch (channel) {
    case 0: return (color >> 11) * 2;
    case 1: return (color >> 5) & 0x3F;
    default: return (color & 0x1F) * 2;
    }
}

} // namespace

// A run of the distinct colours, kept sorted by the channel it was split on.
struct Palette::Box {
    size_t first;
    size_t last; // one past
    int widestChannel = 0;
    int span = 0;
};

Palette::Palette(const uint16_t* colors, const uint8_t* alphas, size_t count)
    : pixelCounts(65536, 0)
    , indices(65536, 0)
{
    for (size_t i = 0; i < count; ++i) {
        if (alphas[i] != 0 && pixelCounts[colors[i]]++ == 0) {
            distinct.push_back(colors[i]);
        }
    }
    std::sort(distinct.begin(), distinct.end());
    entries = distinct;
    for (size_t i = 0; i < distinct.size() && i < size_t(kMaxColors); ++i) {
        indices[distinct[i]] = uint8_t(i);
    }
}

void Palette::Reduce()
{
    if (Fits()) {
        return;
    }
    auto measure = [&](Box& box) {
        box.span = -1;
        for (int channel = 0; channel < 3; ++channel) {
            int low = 255;
            int high = 0;
            for (size_t i = box.first; i < box.last; ++i) {
                low = std::min(low, Channel(distinct[i], channel));
                high = std::max(high, Channel(distinct[i], channel));
            }
            if (high - low > box.span) {
                box.span = high - low;
                box.widestChannel = channel;
            }
        }
    };
    std::vector<Box> boxes{{0, distinct.size()}};
    measure(boxes[0]);
    while (int(boxes.size()) < kMaxColors) {
        auto widest = std::max_element(
            boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.span < b.span; });
        if (widest->span <= 0) {
            break;
        }
        Box& box = *widest;
        const int channel = box.widestChannel;
        std::sort(distinct.begin() + ptrdiff_t(box.first),
                  distinct.begin() + ptrdiff_t(box.last),
                  [&](uint16_t a, uint16_t b) { return Channel(a, channel) < Channel(b, channel); });
        // The weighted median, kept off both ends so that each half holds a colour.
        uint64_t total = 0;
        for (size_t i = box.first; i < box.last; ++i) {
            total += pixelCounts[distinct[i]];
        }
        uint64_t below = 0;
        size_t split = box.first + 1;
        for (size_t i = box.first; i + 1 < box.last; ++i) {
            below += pixelCounts[distinct[i]];
            split = i + 1;
            if (below * 2 >= total) {
                break;
            }
        }
        Box upper{split, box.last};
        box.last = split;
        measure(box);
        measure(upper);
        boxes.push_back(upper);
    }

    entries.clear();
    for (const Box& box : boxes) {
        uint64_t weight = 0;
        uint64_t sums[3] = {0, 0, 0};
        for (size_t i = box.first; i < box.last; ++i) {
            const uint16_t color = distinct[i];
            const uint32_t n = pixelCounts[color];
            weight += n;
            sums[0] += uint64_t(color >> 11) * n;
            sums[1] += uint64_t((color >> 5) & 0x3F) * n;
            sums[2] += uint64_t(color & 0x1F) * n;
            indices[color] = uint8_t(entries.size());
        }
        // Rounded to the nearest level.
        const auto mean = [&](int c) { return unsigned((sums[c] + weight / 2) / weight); };
        entries.push_back(uint16_t((mean(0) << 11) | (mean(1) << 5) | mean(2)));
    }
}
