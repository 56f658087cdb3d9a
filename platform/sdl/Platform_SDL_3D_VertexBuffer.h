#pragma once

#include <cstdint>
#include <memory>

#include "platform/Platform_3D_VertexBuffer.h"

class Platform_SDL_3D;
class Platform_SDL_3D_OpenGL;

// Vertices kept in memory and, while the device has a technology, in a
// buffer of its context made from that copy. A buffer whose format is
// invalid or whose size is absurd has no copy and can be neither locked nor
// drawn.
class Platform_SDL_3D_VertexBuffer : public Platform_3D_VertexBuffer {
public:
    Platform_SDL_3D_VertexBuffer(Platform_SDL_3D* service, uint32_t format, int vertexCount, bool dynamic);
    // Leaves the device's list and bindings.
    ~Platform_SDL_3D_VertexBuffer() override;

    Platform_SDL_3D_VertexBuffer(const Platform_SDL_3D_VertexBuffer&) = delete;
    Platform_SDL_3D_VertexBuffer& operator=(const Platform_SDL_3D_VertexBuffer&) = delete;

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

    // For the device: a new buffer in the technology's context holding the
    // memory copy, and forgetting it when the technology goes.
    void CreateDeviceBuffer(Platform_SDL_3D_OpenGL* technology);
    void ForgetDeviceBuffer() { deviceBuffer_ = 0; }
    unsigned GetDeviceBuffer() const { return deviceBuffer_; }
    uint32_t GetFormat() const { return format_; }
    int GetVertexCount() const { return memory_ ? vertexCount_ : 0; }

private:
    // The component at the offset in vertex 0 while locked, else null.
    uint8_t* LockedComponent(int offset);
    int LockedStride() const { return locked_ ? vertexSize_ : 0; }
    void Upload(Platform_SDL_3D_OpenGL* technology);

    Platform_SDL_3D* service_;
    uint32_t format_;
    int vertexCount_;
    bool dynamic_;
    int vertexSize_;
    std::unique_ptr<uint8_t[]> memory_;
    bool locked_;
    unsigned deviceBuffer_;
};
