#pragma once

#include <cstdint>
#include <memory>

#include "platform/Device3DState.h"
#include "platform/Platform_3D_VertexBuffer.h"

class Device3D;
class Device3DTechnology;

// Vertices kept in memory and, while the device has a technology, in a
// buffer of the technology's made from that copy. A buffer whose format is
// invalid or whose size is absurd has no copy and can be neither locked nor
// drawn.
class Device3DVertexBuffer : public Platform_3D_VertexBuffer {
public:
    Device3DVertexBuffer(Device3D* service, uint32_t format, int vertexCount, bool dynamic);
    // Leaves the device's list and bindings.
    ~Device3DVertexBuffer() override;

    Device3DVertexBuffer(const Device3DVertexBuffer&) = delete;
    Device3DVertexBuffer& operator=(const Device3DVertexBuffer&) = delete;

    void Bind() override;
    bool Lock() override;
    void Unlock() override;

    float* GetPosition() override;
    int GetPositionStride() override;
    float* GetTransformedPosition() override;
    int GetTransformedPositionStride() override;
    float* GetNormal() override;
    int GetNormalStride() override;
    uint32_t* GetDiffuse() override;
    int GetDiffuseStride() override;
    uint32_t* GetSpecular() override;
    int GetSpecularStride() override;
    float* GetTextureCoordinates(int set) override;
    int GetTextureCoordinatesStride() override;

    // For the device: a new buffer of the technology's holding the memory
    // copy, and deleting it before the technology goes.
    void CreateDeviceCopy(Device3DTechnology* technology);
    void DeleteDeviceCopy(Device3DTechnology* technology);
    Device3DHandle GetDeviceCopy() const { return deviceBuffer_; }
    uint32_t GetFormat() const { return format_; }
    int GetVertexCount() const { return memory_ ? vertexCount_ : 0; }

private:
    // The component at the offset in vertex 0 while locked, else null.
    uint8_t* LockedComponent(int offset);
    int LockedStride() const { return locked_ ? vertexSize_ : 0; }
    void Upload(Device3DTechnology* technology);

    Device3D* service_;
    uint32_t format_;
    int vertexCount_;
    bool dynamic_;
    int vertexSize_;
    std::unique_ptr<uint8_t[]> memory_;
    bool locked_;
    Device3DHandle deviceBuffer_;
};
