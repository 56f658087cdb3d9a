#include "assets/StreamCopy.h"

#include <cstdlib>

#include "assets/Asset.h"

bool StreamCopy::IsRereadable(Asset& asset)
{
    return asset.SetPosition(0, 2) >= 0 && asset.SetPosition(0, 0) == 0;
}

StreamCopy::~StreamCopy()
{
    std::free(bytes);
}

bool StreamCopy::Read(Asset& asset, int maxBytes)
{
    // Grown by doubling to one byte beyond the limit, so that a stream that
    // fills it is known to be too long.
    std::free(bytes);
    bytes = nullptr;
    buffer = StaticBuffer();
    tooLong = false;
    int size = 0;
    size_t capacity = 64 << 10;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(capacity));
    while (block) {
        const int got = asset.Read(block + size, int(capacity) - size);
        size += got;
        if (size < int(capacity)) {
            if (got > 0)
                continue;
            bytes = block;
            buffer.data = bytes;
            buffer.size = size;
            return true;
        }
        if (capacity > size_t(maxBytes)) {
            tooLong = true;
            break;
        }
        const size_t grown = capacity * 2 > size_t(maxBytes) ? size_t(maxBytes) + 1 : capacity * 2;
        uint8_t* larger = static_cast<uint8_t*>(std::realloc(block, grown));
        if (!larger)
            break;
        block = larger;
        capacity = grown;
    }
    std::free(block);
    return false;
}
