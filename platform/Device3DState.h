#pragma once

#include <cstdint>

// A technology's own name of one of its buffers or textures (an OpenGL name,
// a Direct3D object's address); 0 for none.
using Device3DHandle = uintptr_t;

// One light of the 3-D device: a directional light of a colour, shining in
// a direction given in world space.
struct Device3DLight {
    bool enabled = false;
    float color[3] = {0.0f, 0.0f, 0.0f};
    float direction[3] = {0.0f, 0.0f, 1.0f};
};

// Everything a draw of the 3-D device depends on, as its caller set it. The
// service keeps it, so that it outlives every re-creation of the technology,
// and the technology applies it at each draw. Buffers and textures are named
// by the technology's handles, filled in by the service from the resources
// bound.
struct Device3DState {
    static constexpr int kMaxLights = 8;
    static constexpr int kStages = 8;

    // Direct3D's layout: row by row, for row vectors.
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Device3DLight lights[kMaxLights];
    uint32_t ambientColor = 0;
    bool lighting = true;
    bool depthTest = true;
    bool depthWrite = true;

    Device3DHandle vertexBuffer = 0;
    uint32_t vertexFormat = 0;
    Device3DHandle indexBuffer = 0;
    Device3DHandle textures[kStages] = {};
};
