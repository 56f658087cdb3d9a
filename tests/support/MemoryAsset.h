#pragma once

#include <string>

#include "assets/Asset.h"
#include "assets/StaticBuffer.h"

// An asset that reads a test's bytes from memory.
class MemoryAsset {
public:
    explicit MemoryAsset(const std::string& content)
        : bytes(content)
    {
        buffer.size = int32_t(bytes.size());
        buffer.data = reinterpret_cast<const uint8_t*>(bytes.data());
    }
    MemoryAsset(const MemoryAsset&) = delete;
    MemoryAsset& operator=(const MemoryAsset&) = delete;

    Asset& Get() { return asset; }

private:
    std::string bytes;
    StaticBuffer buffer;
    Asset asset{&buffer};
};
