#pragma once

#include <cstdint>

// The layout of one vertex of the 3-D device, as flags (Direct3D's flexible
// vertex format). A vertex holds the components present, in this order:
//
//   flag               component                                 bytes
//   0x0001             position x, y, z                          12
//   0x0002             transformed position x, y, z, rhw:        16
//                      window pixels, depth 0..1, never lit
//   0x0004             normal x, y, z                            12
//   0x0008             diffuse colour, 32-bit 0xAARRGGBB          4
//   0x0010             specular colour, 32-bit 0xAARRGGBB         4
//   0x0020 << (n - 1)  n sets of texture coordinates u, v,        8 per set
//                      n = 1 to 8
//
// All components are floats but the colours, so every one starts on a
// 4-byte boundary.
struct VertexFormat {
    static constexpr uint32_t Position = 0x0001;
    static constexpr uint32_t TransformedPosition = 0x0002;
    static constexpr uint32_t Normal = 0x0004;
    static constexpr uint32_t Diffuse = 0x0008;
    static constexpr uint32_t Specular = 0x0010;
    static constexpr uint32_t Texture1 = 0x0020;
    static constexpr uint32_t Texture8 = 0x1000;
    static constexpr int kMaxTextureSets = 8;

    // Exactly one of the two positions, no normal with a transformed
    // position, and at most one texture-set flag.
    static bool IsValid(uint32_t format);

    // The bytes of one vertex: the sum of the sizes of the components present.
    static int GetSize(uint32_t format);

    // Where a component (one of the five single flags) starts in a vertex,
    // or -1 when the format does not have it.
    static int GetOffset(uint32_t format, uint32_t component);

    // The number of texture-coordinate sets, and where set 0 to count - 1
    // starts (-1 for a set the format does not have).
    static int GetTextureSetCount(uint32_t format);
    static int GetTextureOffset(uint32_t format, int set);
};
