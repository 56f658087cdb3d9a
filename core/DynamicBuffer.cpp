#include "core/DynamicBuffer.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Diagnostics.h"

DynamicBuffer::~DynamicBuffer()
{
    std::free(data);
}

DynamicBuffer::DynamicBuffer(const DynamicBuffer& other)
{
    *this = other;
}

DynamicBuffer& DynamicBuffer::operator=(const DynamicBuffer& other)
{
    if (this == &other)
        return *this;
    Release();
    if (!other.data) {
        initialCapacity = other.initialCapacity;
        capacity = other.capacity;
        size = other.size;
        position = other.position;
        return *this;
    }
    // Zeroed so that the bytes beyond the size are as defined as the rest.
    data = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(other.capacity), 1));
    if (!data) {
        QUIBB_FATAL_ERROR("Allocation failed when allocating memory for dynamic buffer");
        return *this;
    }
    initialCapacity = other.initialCapacity;
    capacity = other.capacity;
    size = other.size;
    position = other.position;
    std::memcpy(data, other.data, static_cast<size_t>(size));
    return *this;
}

void DynamicBuffer::Release()
{
    std::free(data);
    data = nullptr;
    capacity = initialCapacity;
    size = 0;
    position = 0;
}

bool DynamicBuffer::Reserve(int64_t needed)
{
    int64_t newCapacity = capacity;
    while (newCapacity < needed)
        newCapacity *= 2;
    if (newCapacity > INT_MAX) {
        // Doubling overshoots what the counters can hold; the exact need
        // still fits.
        if (needed > INT_MAX) {
            QUIBB_FATAL_ERROR(data ? "Allocation failed when reallocating memory for dynamic buffer"
                                   : "Allocation failed when allocating memory for dynamic buffer");
            return false;
        }
        newCapacity = INT_MAX;
    }
    if (!data) {
        // Zeroed, as are the bytes a growth adds: every byte of the block is
        // defined, whatever SetSize or a direct write left unwritten.
        data = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(newCapacity), 1));
        if (!data) {
            QUIBB_FATAL_ERROR("Allocation failed when allocating memory for dynamic buffer");
            return false;
        }
        capacity = static_cast<int>(newCapacity);
        return true;
    }
    if (newCapacity == capacity)
        return true;
    uint8_t* grown = static_cast<uint8_t*>(std::realloc(data, static_cast<size_t>(newCapacity)));
    if (!grown) {
        QUIBB_FATAL_ERROR("Allocation failed when reallocating memory for dynamic buffer");
        return false;
    }
    std::memset(grown + capacity, 0, static_cast<size_t>(newCapacity - capacity));
    data = grown;
    capacity = static_cast<int>(newCapacity);
    return true;
}

void DynamicBuffer::EnsureCapacity(int n)
{
    Reserve(static_cast<int64_t>(position) + (n > 0 ? n : 0));
}

int DynamicBuffer::Write(const void* source, int byteCount)
{
    if (byteCount < 0 || (byteCount > 0 && !source))
        byteCount = 0;
    // The source may be this buffer's own bytes, which growing can move.
    const uint8_t* bytes = static_cast<const uint8_t*>(source);
    uintptr_t sourceAddress = reinterpret_cast<uintptr_t>(bytes);
    uintptr_t blockAddress = reinterpret_cast<uintptr_t>(data);
    bool ownBytes = data && sourceAddress >= blockAddress &&
        sourceAddress < blockAddress + static_cast<uintptr_t>(capacity);
    if (!Reserve(static_cast<int64_t>(position) + byteCount))
        return 0;
    if (ownBytes)
        bytes = data + (sourceAddress - blockAddress);
    if (byteCount > 0)
        std::memmove(data + position, bytes, static_cast<size_t>(byteCount));
    position += byteCount;
    if (size < position)
        size = position;
    return byteCount;
}

int DynamicBuffer::Write(const uint16_t* source, int itemCount)
{
    if (itemCount < 0 || itemCount > INT_MAX / 2)
        itemCount = 0;
    return Write(static_cast<const void*>(source), itemCount * 2) / 2;
}

int DynamicBuffer::Write(const int16_t* source, int itemCount)
{
    return Write(reinterpret_cast<const uint16_t*>(source), itemCount);
}

int DynamicBuffer::Write(uint32_t value)
{
    return Write(static_cast<const void*>(&value), 4) == 4 ? 1 : 0;
}

int DynamicBuffer::Read(void* destination, int byteCount)
{
    int left = size - position;
    int n = byteCount < left ? byteCount : left;
    if (!data || !destination || n <= 0)
        return 0;
    std::memmove(destination, data + position, static_cast<size_t>(n));
    position += n;
    return n;
}

int DynamicBuffer::Read(uint16_t* destination, int itemCount)
{
    if (itemCount < 0 || itemCount > INT_MAX / 2)
        itemCount = 0;
    int left = size - position;
    int byteCount = itemCount * 2 <= left ? itemCount * 2 : left & ~1;
    return Read(static_cast<void*>(destination), byteCount) / 2;
}

int DynamicBuffer::Read(int16_t* destination, int itemCount)
{
    return Read(reinterpret_cast<uint16_t*>(destination), itemCount);
}

int DynamicBuffer::Read(uint32_t* value)
{
    if (size - position < 4)
        return 0;
    return Read(static_cast<void*>(value), 4) == 4 ? 1 : 0;
}

void DynamicBuffer::SetSize(int n)
{
    if (n < 0)
        n = 0;
    if (n > capacity || (!data && n > 0)) {
        if (!Reserve(n))
            return;
    }
    size = n;
    if (position > size)
        position = size;
}

void DynamicBuffer::SetPosition(int n)
{
    position = n < 0 ? 0 : n;
}
