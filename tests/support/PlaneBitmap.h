#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "render/Bitmap.h"

// A bitmap with any combination of planes and any stored area, filled with
// random pixels, so drawing tests can reach every kernel and every crop
// without going through a file.
class PlaneBitmap : public Bitmap {
public:
    PlaneBitmap(int w, int h, bool withColor, bool withAlpha)
        : PlaneBitmap(w, h, 0, 0, w, h, withColor, withAlpha)
    { }

    PlaneBitmap(int w, int h, int storedX, int storedY, int storedW, int storedH, bool withColor,
                bool withAlpha)
    {
        width = w;
        height = h;
        hOffset = storedX;
        vOffset = storedY;
        hPitch = storedW;
        vPitch = storedH;
        const size_t entries = size_t(storedW) * size_t(storedH);
        if (withColor) {
            colors.assign(entries, 0);
            colorData = colors.data();
        }
        if (withAlpha) {
            alphas.assign(entries, 0);
            alphaData = alphas.data();
        }
    }

    // A copy owns copies of the planes, so a test can draw the same case twice.
    PlaneBitmap(const PlaneBitmap& other)
        : Bitmap()
        , colors(other.colors)
        , alphas(other.alphas)
    {
        width = other.width;
        height = other.height;
        hOffset = other.hOffset;
        vOffset = other.vOffset;
        hPitch = other.hPitch;
        vPitch = other.vPitch;
        colorData = other.colorData ? colors.data() : nullptr;
        alphaData = other.alphaData ? alphas.data() : nullptr;
    }
    PlaneBitmap& operator=(const PlaneBitmap&) = delete;

    // Random colours, and alphas that favour the thresholds and the ends.
    void Randomize(std::mt19937& random)
    {
        for (uint16_t& c : colors) {
            c = uint16_t(random());
        }
        static const uint8_t interesting[] = {0, 1, 2, 3, 128, 252, 253, 254, 255};
        for (uint8_t& a : alphas) {
            a = (random() % 3 == 0) ? uint8_t(random()) : interesting[random() % std::size(interesting)];
        }
    }

    StringId GetType() const override { return StringId("PlaneBitmap"); }
    void Save(Asset&) override { }
    void Load(Asset&) override { }
    void WriteData(Asset&) override { }
    void ReadData(Asset&) override { }

    std::vector<uint16_t> colors;
    std::vector<uint8_t> alphas;
};
