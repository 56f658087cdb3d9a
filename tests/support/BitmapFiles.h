#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ByteWriter.h"
#include "tests/support/MemoryAsset.h"

// Engine bitmap files as the tests and the benchmarks write them.
namespace BitmapFiles {

// The container: tag, version, frame count, then the frames' sections.
inline std::string File(const std::string& tag, int32_t version, int32_t count, const std::string& sections)
{
    return ByteWriter().Text(tag).Int32(version).Int32(count).bytes + sections;
}

// A Bitmap_16bit section: width, height, then the colours row by row.
inline std::string Opaque16(int32_t width, int32_t height, const std::vector<uint16_t>& colors)
{
    ByteWriter section;
    section.Int32(width).Int32(height);
    for (uint16_t color : colors) {
        section.UInt16(color);
    }
    return section.bytes;
}

// A new bitmap of class T filled by its own Load of the file.
template <class T>
std::unique_ptr<T> Loaded(const std::string& file)
{
    MemoryAsset asset(file);
    auto bitmap = std::make_unique<T>();
    bitmap->Load(asset.Get());
    return bitmap;
}

} // namespace BitmapFiles
