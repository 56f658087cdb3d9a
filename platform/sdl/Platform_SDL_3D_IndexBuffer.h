#pragma once

#include <cstdint>
#include <memory>

#include "platform/Platform_3D_IndexBuffer.h"

class Platform_SDL_3D;
class Platform_SDL_3D_OpenGL;

// 16-bit indices kept in memory and, while the device has a technology, in
// a buffer of its context made from that copy.
class Platform_SDL_3D_IndexBuffer : public Platform_3D_IndexBuffer {
public:
    Platform_SDL_3D_IndexBuffer(Platform_SDL_3D* service, int indexCount, bool dynamic);
    // Leaves the device's list and bindings.
    ~Platform_SDL_3D_IndexBuffer() override;

    Platform_SDL_3D_IndexBuffer(const Platform_SDL_3D_IndexBuffer&) = delete;
    Platform_SDL_3D_IndexBuffer& operator=(const Platform_SDL_3D_IndexBuffer&) = delete;

    void Bind() override;
    bool Lock() override;
    void Unlock() override;
    uint16_t* GetIndices() override;
    int GetIndexSize() override;

    // For the device, as the vertex buffer's.
    void CreateDeviceBuffer(Platform_SDL_3D_OpenGL* technology);
    void ForgetDeviceBuffer() { deviceBuffer_ = 0; }
    unsigned GetDeviceBuffer() const { return deviceBuffer_; }
    int GetIndexCount() const { return memory_ ? indexCount_ : 0; }
    // The memory copy, which draws are checked against.
    const uint16_t* GetMemoryCopy() const { return memory_.get(); }

private:
    void Upload(Platform_SDL_3D_OpenGL* technology);

    Platform_SDL_3D* service_;
    int indexCount_;
    bool dynamic_;
    std::unique_ptr<uint16_t[]> memory_;
    bool locked_;
    unsigned deviceBuffer_;
};
