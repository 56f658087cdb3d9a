#pragma once

#include <cstdint>
#include <memory>

#include "platform/Device3DState.h"
#include "platform/Platform_3D_IndexBuffer.h"

class Device3D;
class Device3DTechnology;

// 16-bit indices kept in memory and, while the device has a technology, in
// a buffer of the technology's made from that copy.
class Device3DIndexBuffer : public Platform_3D_IndexBuffer {
public:
    Device3DIndexBuffer(Device3D* service, int indexCount, bool dynamic);
    // Leaves the device's list and bindings.
    ~Device3DIndexBuffer() override;

    Device3DIndexBuffer(const Device3DIndexBuffer&) = delete;
    Device3DIndexBuffer& operator=(const Device3DIndexBuffer&) = delete;

    void Bind() override;
    bool Lock() override;
    void Unlock() override;
    uint16_t* GetIndices() override;
    int GetIndexSize() override;

    // For the device, as the vertex buffer's.
    void CreateDeviceCopy(Device3DTechnology* technology);
    void DeleteDeviceCopy(Device3DTechnology* technology);
    Device3DHandle GetDeviceCopy() const { return deviceBuffer_; }
    int GetIndexCount() const { return memory_ ? indexCount_ : 0; }
    // The memory copy, which draws are checked against.
    const uint16_t* GetMemoryCopy() const { return memory_.get(); }

private:
    void Upload(Device3DTechnology* technology);

    Device3D* service_;
    int indexCount_;
    bool dynamic_;
    std::unique_ptr<uint16_t[]> memory_;
    bool locked_;
    Device3DHandle deviceBuffer_;
};
