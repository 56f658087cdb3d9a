#pragma once

#include <cstdint>

// A growable block of bytes with one cursor for reading and writing: an
// in-memory stream. Writes grow the block by doubling and raise the size to
// the cursor; reads stop at the size. The bytes are in machine order.
//
// Data can also be placed directly: EnsureCapacity(n), write up to n bytes
// at GetData() + GetPosition(), then SetSize.
class DynamicBuffer {
public:
    DynamicBuffer() = default;
    ~DynamicBuffer();

    // A copy of the other buffer's counters and valid bytes.
    DynamicBuffer(const DynamicBuffer& other);
    DynamicBuffer& operator=(const DynamicBuffer& other);

    // Makes room for n bytes at the cursor.
    void EnsureCapacity(int n);

    // Each write stores at the cursor, advances it and answers what was
    // written: bytes, 16-bit items, or 1 for one 32-bit value.
    int Write(const void* source, int byteCount);
    int Write(const uint16_t* source, int itemCount);
    int Write(const int16_t* source, int itemCount);
    int Write(uint32_t value);

    // Each read takes from the cursor what the size allows, advances past it
    // and answers what was read: bytes, whole 16-bit items, or 1 for one
    // 32-bit value (0 when fewer than 4 bytes are left).
    int Read(void* destination, int byteCount);
    int Read(uint16_t* destination, int itemCount);
    int Read(int16_t* destination, int itemCount);
    int Read(uint32_t* value);

    // Sets the number of valid bytes, pulling the cursor back to it if it
    // was beyond. A size beyond the block grows the block; bytes never
    // written read as zero.
    void SetSize(int n);

    // Moves the cursor; a position below 0 becomes 0. Beyond the size a read
    // finds nothing, and a write raises the size over the bytes in between,
    // which keep what the block held (zero unless written before).
    void SetPosition(int n);

    int GetSize() const { return size; }
    int GetPosition() const { return position; }
    int GetCapacity() const { return capacity; }
    uint8_t* GetData() { return data; }
    const uint8_t* GetData() const { return data; }

private:
    // Makes the block hold at least this many bytes in all.
    bool Reserve(int64_t needed);
    void Release();

    int initialCapacity = 1024;
    int capacity = 1024;
    int size = 0;
    int position = 0;
    uint8_t* data = nullptr;
};
