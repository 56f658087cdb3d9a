#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// The bytes of a zip archive of stored entries, laid out as zip -0 lays
// them out (local header and bytes per entry, the central directory, the
// end record), with `gap` bytes of '#' before each entry's local header and
// before the directory, so that a read running past an entry shows in what
// it returns. The offsets of every header are kept, for tests that make the
// archive lie by changing a field.
struct ZipEntry {
    std::string name;
    std::string content;
};

class ZipBytes {
public:
    explicit ZipBytes(std::initializer_list<ZipEntry> list, size_t gap = 4, const std::string& comment = "")
        : ZipBytes(std::vector<ZipEntry>(list), gap, comment)
    { }
    ZipBytes(const std::vector<ZipEntry>& entries, size_t gap, const std::string& comment)
    {
        for (const ZipEntry& entry : entries) {
            bytes += std::string(gap, '#');
            local.push_back(bytes.size());
            Header(0x04034b50, 10);
            Put16(0); // flags
            Put16(0); // method: stored
            Put32(0); // time and date
            Put32(0); // crc-32, not checked by the reader
            Put32(static_cast<uint32_t>(entry.content.size()));
            Put32(static_cast<uint32_t>(entry.content.size()));
            Put16(static_cast<uint16_t>(entry.name.size()));
            Put16(0); // extra
            bytes += entry.name + entry.content;
        }
        bytes += std::string(gap, '#');
        const size_t directory = bytes.size();
        for (size_t i = 0; i < entries.size(); ++i) {
            central.push_back(bytes.size());
            Header(0x02014b50, 0x031e);
            Put16(10);
            Put16(0);
            Put16(0);
            Put32(0);
            Put32(0);
            Put32(static_cast<uint32_t>(entries[i].content.size()));
            Put32(static_cast<uint32_t>(entries[i].content.size()));
            Put16(static_cast<uint16_t>(entries[i].name.size()));
            Put16(0); // extra
            Put16(0); // comment
            Put16(0); // disk
            Put16(0); // internal attributes
            Put32(0); // external attributes
            Put32(static_cast<uint32_t>(local[i]));
            bytes += entries[i].name;
        }
        end = bytes.size();
        Header(0x06054b50, 0);
        Put16(0); // the directory's disk
        Put16(static_cast<uint16_t>(entries.size()));
        Put16(static_cast<uint16_t>(entries.size()));
        Put32(static_cast<uint32_t>(end - directory));
        Put32(static_cast<uint32_t>(directory));
        Put16(static_cast<uint16_t>(comment.size()));
        bytes += comment;
    }

    // A copy with the 16- or 32-bit field at `at` set to value.
    ZipBytes With16(size_t at, uint16_t value) const { return With(at, value, 2); }
    ZipBytes With32(size_t at, uint32_t value) const { return With(at, value, 4); }

    std::string bytes;
    std::vector<size_t> local;   // each entry's local header
    std::vector<size_t> central; // each entry's central header
    size_t end = 0;              // the end record

private:
    ZipBytes With(size_t at, uint32_t value, int size) const
    {
        ZipBytes changed = *this;
        for (int i = 0; i < size; ++i)
            changed.bytes[at + i] = static_cast<char>(value >> (8 * i));
        return changed;
    }
    void Header(uint32_t signature, uint16_t version)
    {
        Put32(signature);
        Put16(version);
    }
    void Put16(uint16_t value)
    {
        bytes += static_cast<char>(value);
        bytes += static_cast<char>(value >> 8);
    }
    void Put32(uint32_t value)
    {
        Put16(static_cast<uint16_t>(value));
        Put16(static_cast<uint16_t>(value >> 16));
    }
};
