#pragma once

#include <cstdint>
#include <memory>

// The bytes of one sound stream's ring, with the rules every stream applies
// to writes: a range that runs past the end wraps to the start and says so
// ("Sound buffer out of range"), as a locked DirectSound buffer does; a range
// that cannot be placed at all (an offset outside the ring, a size above the
// ring's) is refused with "Couldn't lock sound buffer".
class SoundRing {
public:
    // False when the size is not positive or the block cannot be had.
    bool Allocate(int size);

    bool IsAllocated() const { return bytes_ != nullptr; }
    int GetSize() const { return size_; }
    const uint8_t* GetBytes() const { return bytes_.get(); }

    void Write(int offset, const void* data, int size);
    void Clear(int offset, int size);
    void ClearAll();

    // Copies size bytes starting at the offset, wrapping at the end as many
    // times as needed.
    void CopyOut(int offset, uint8_t* destination, int size) const;

private:
    // The number of bytes that fit before the end, or -1 when refused.
    int Place(int offset, int size) const;

    std::unique_ptr<uint8_t[]> bytes_;
    int size_ = 0;
};
