#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Builds the bytes of an archive: header, directory, then the stored files
// one after another, each preceded by `gap` bytes of '#', so that a read
// running past a stored file shows in what it returns.
inline std::string ArchiveBytes(const std::vector<std::pair<std::string, std::string>>& files, size_t gap = 4)
{
    auto put32 = [](std::string& out, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out += static_cast<char>(value >> (8 * i));
    };
    size_t directoryBytes = 0;
    for (const auto& file : files)
        directoryBytes += 2 + file.first.size() + 8;

    std::string directory;
    std::string contents;
    size_t offset = 12 + directoryBytes;
    for (const auto& file : files) {
        contents += std::string(gap, '#');
        offset += gap;
        directory += static_cast<char>(file.first.size());
        directory += static_cast<char>(file.first.size() >> 8);
        directory += file.first;
        put32(directory, static_cast<uint32_t>(offset));
        put32(directory, static_cast<uint32_t>(file.second.size()));
        contents += file.second;
        offset += file.second.size();
    }
    contents += std::string(gap, '#');

    std::string out = "QARC";
    put32(out, static_cast<uint32_t>(files.size()));
    put32(out, static_cast<uint32_t>(directoryBytes));
    return out + directory + contents;
}
