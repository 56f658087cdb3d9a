#pragma once

#include <cstdint>

#include "platform/Device3DState.h"

// What a 3-D device asks of the graphics interface behind it (OpenGL,
// Direct3D 9): a frame, buffers and textures made from the memory copies the
// device keeps, and draws with the state the device keeps. A technology
// holds no state of the caller's, so that the device can throw it away and
// make another (a full-screen switch, a new size, a lost device) and carry
// everything over by handing the copies and the state to the new one.
class Device3DTechnology {
public:
    virtual ~Device3DTechnology() = default;

    // Starts the interface on the window; false when it cannot draw there.
    virtual bool Setup() = 0;
    // True once the interface has lost its device and it can be made again:
    // the 3-D device then makes a new technology before its next frame.
    virtual bool IsLost() { return false; }

    virtual void BeginFrame(uint32_t clearColor, float depth, int stencil) = 0;
    virtual void EndFrame() = 0;

    // Buffers of vertexCount vertices of a valid format, or of indexCount
    // 16-bit indices, each upload replacing the whole contents; 0 when one
    // cannot be made. dynamic marks data rewritten often.
    virtual Device3DHandle CreateVertexBuffer(uint32_t format, int vertexCount, bool dynamic) = 0;
    virtual void UploadVertices(Device3DHandle buffer, const uint8_t* vertices, int vertexCount,
                                uint32_t format, bool dynamic) = 0;
    virtual Device3DHandle CreateIndexBuffer(int indexCount, bool dynamic) = 0;
    virtual void UploadIndices(Device3DHandle buffer, const uint16_t* indices, int indexCount,
                               bool dynamic) = 0;
    virtual void DeleteBuffer(Device3DHandle buffer) = 0;

    // A texture of width x height 0xAARRGGBB pixels with its whole mip chain
    // (see MipChain); an upload rewrites every level from new pixels of the
    // same size.
    virtual Device3DHandle CreateTexture(const uint32_t* pixels, int width, int height) = 0;
    virtual void UploadTexture(Device3DHandle texture, const uint32_t* pixels, int width, int height) = 0;
    virtual void DeleteTexture(Device3DHandle texture) = 0;

    // The device checks that the ranges and indices lie in the buffers.
    virtual void DrawTriangles(const Device3DState& state, int firstVertex, int vertexCount) = 0;
    virtual void DrawIndexedTriangles(const Device3DState& state, int baseVertex, int vertexCount,
                                      int firstIndex, int indexCount) = 0;
};
