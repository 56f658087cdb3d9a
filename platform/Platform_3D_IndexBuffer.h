#pragma once

#include <cstdint>

// 16-bit vertex indices of the 3-D device, written between Lock and Unlock.
class Platform_3D_IndexBuffer {
public:
    virtual ~Platform_3D_IndexBuffer() = default;

    // Makes this the buffer indexed draws read; nothing happens while it is locked.
    virtual void Bind() = 0;
    // False for a buffer of no indices.
    virtual bool Lock() = 0;
    // Hands the indices written to the device.
    virtual void Unlock() = 0;

    // The indices while locked, else null.
    virtual uint16_t* GetIndices() = 0;
    // 2 while locked, else 0.
    virtual int GetIndexSize() = 0;
};
