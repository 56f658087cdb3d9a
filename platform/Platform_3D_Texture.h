#pragma once

#include <cstdint>

// A texture of the 3-D device: 32-bit 0xAARRGGBB pixels with a full mip
// chain, filtered linearly between texels and between levels, and multiplied
// by the lit vertex colour where it is drawn.
class Platform_3D_Texture {
public:
    virtual ~Platform_3D_Texture() = default;

    // Draws with this texture at the stage (0 to 7); stage 0 is the one that
    // colours triangles. Nothing happens while it is locked.
    virtual void Bind(int stage) = 0;

    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual bool HasAlpha() = 0;

    // Rewriting the pixels of a texture made from an image: Lock gives them
    // (rows GetLockedPitch bytes apart), Unlock remakes the mip chain from
    // them. A texture made from a file cannot be locked.
    virtual bool Lock() = 0;
    virtual void Unlock() = 0;
    // Null and 0 unless locked.
    virtual uint32_t* GetLockedPixels() = 0;
    virtual int GetLockedPitch() = 0;
};
