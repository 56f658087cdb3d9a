#include "platform/SoundRing.h"

#include <cstring>
#include <new>

#include "core/Diagnostics.h"

bool SoundRing::Allocate(int size)
{
    if (size <= 0)
        return false;
    bytes_.reset(new (std::nothrow) uint8_t[size_t(size)]());
    size_ = bytes_ ? size : 0;
    return bytes_ != nullptr;
}

int SoundRing::Place(int offset, int size) const
{
    if (!bytes_ || size <= 0)
        return -1;
    if (offset < 0 || offset >= size_ || size > size_) {
        DebugText("Couldn't lock sound buffer\n");
        return -1;
    }
    if (size > size_ - offset) {
        DebugText("Sound buffer out of range\n");
        return size_ - offset;
    }
    return size;
}

void SoundRing::Write(int offset, const void* data, int size)
{
    if (!data)
        return;
    const int first = Place(offset, size);
    if (first < 0)
        return;
    const uint8_t* source = static_cast<const uint8_t*>(data);
    std::memcpy(bytes_.get() + offset, source, size_t(first));
    std::memcpy(bytes_.get(), source + first, size_t(size - first));
}

void SoundRing::Clear(int offset, int size)
{
    const int first = Place(offset, size);
    if (first < 0)
        return;
    std::memset(bytes_.get() + offset, 0, size_t(first));
    std::memset(bytes_.get(), 0, size_t(size - first));
}

void SoundRing::ClearAll()
{
    if (bytes_)
        std::memset(bytes_.get(), 0, size_t(size_));
}

void SoundRing::CopyOut(int offset, uint8_t* destination, int size) const
{
    if (!bytes_)
        return;
    while (size > 0) {
        const int part = size < size_ - offset ? size : size_ - offset;
        std::memcpy(destination, bytes_.get() + offset, size_t(part));
        destination += part;
        size -= part;
        offset = 0;
    }
}
