#pragma once

#include <cstdint>

// Vertices of the 3-D device in the layout of their VertexFormat. They are
// written between Lock and Unlock through the component pointers, which
// point at vertex 0's component; the next vertex's is GetVertexSize bytes on.
class Platform_3D_VertexBuffer {
public:
    virtual ~Platform_3D_VertexBuffer() = default;

    // Makes this the buffer drawn from; nothing happens while it is locked.
    virtual void Bind() = 0;
    // False for a buffer that holds nothing (an invalid format, no vertices).
    virtual bool Lock() = 0;
    // Hands the vertices written to the device.
    virtual void Unlock() = 0;

    // Each pointer is null unless the buffer is locked and the format has the
    // component; each size is 0 unless the buffer is locked.
    virtual float* GetPosition() = 0;
    virtual int GetPositionStride() = 0;
    virtual float* GetTransformedPosition() = 0;
    virtual int GetTransformedPositionStride() = 0;
    virtual float* GetNormal() = 0;
    virtual int GetNormalStride() = 0;
    virtual uint32_t* GetDiffuse() = 0;
    virtual int GetDiffuseStride() = 0;
    virtual uint32_t* GetSpecular() = 0;
    virtual int GetSpecularStride() = 0;
    // Set 0 up to the format's number of sets.
    virtual float* GetTextureCoordinates(int set) = 0;
    virtual int GetTextureCoordinatesStride() = 0;
};
