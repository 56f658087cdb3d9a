#pragma once

#include <cstdint>

// A fixed block of bytes that an asset reads from; the block belongs to
// whoever made it and must outlive the assets over it.
struct StaticBuffer {
    int32_t size = 0;
    int32_t position = 0;
    const uint8_t* data = nullptr;
};
