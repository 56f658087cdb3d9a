#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The colours of a picture's visible pixels (alpha not 0) as an RGB565
// palette of at most kMaxColors entries, and each colour's index in it.
// With more colours than that, Reduce merges them by median cut: the box of
// colours that spans the widest channel is split at its pixel-weighted
// median until there are kMaxColors boxes, and each box becomes the
// pixel-weighted mean of its colours.
class Palette {
public:
    // Index 255 stays free: a run-length frame's opaque stream uses it for
    // "no pixel".
    static constexpr int kMaxColors = 255;

    Palette(const uint16_t* colors, const uint8_t* alphas, size_t count);

    // The number of distinct visible colours, before any reduction.
    int GetDistinctCount() const { return int(distinct.size()); }
    bool Fits() const { return int(entries.size()) <= kMaxColors; }
    void Reduce();

    const std::vector<uint16_t>& GetColors() const { return entries; }
    // The entry that stands for a visible colour of the picture.
    uint8_t IndexOf(uint16_t color) const { return indices[color]; }

private:
    struct Box;
    std::vector<uint16_t> distinct;
    std::vector<uint32_t> pixelCounts; // by colour
    std::vector<uint16_t> entries;
    std::vector<uint8_t> indices; // by colour
};
