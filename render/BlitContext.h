#pragma once

#include <cstdint>

// Everything one kernel call needs. The caller has clipped the region, so a
// kernel walks width x height target pixels without bounds tests. Target
// pixel (i, j) is plane entry (targetY + j) * targetPitch + targetX + i; the
// source entry depends on the transformation (see BlitKernels.h).
struct BlitContext {
    uint16_t color = 0xFFFF; // tint (0xFFFF: none) or fill colour
    uint8_t alpha = 255;     // opacity or fill alpha; 255: opaque
    const uint16_t* sourceColor = nullptr;
    const uint8_t* sourceAlpha = nullptr;
    uint16_t* targetColor = nullptr;
    uint8_t* targetAlpha = nullptr;
    int sourcePitch = 0;  // entries per source row
    int sourceHeight = 0; // rows of the source planes
    int targetPitch = 0;  // entries per target row
    int sourceX = 0;      // region in the source's transformed coordinates,
    int sourceY = 0;      // relative to its stored planes
    int width = 0;
    int height = 0;
    int targetX = 0;
    int targetY = 0;
};
