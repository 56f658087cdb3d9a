#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The first member of an LHA archive with a level-0 header, packed with
// -lh5- as YM music files are distributed, or stored with -lh0-, as LHA
// keeps data it cannot compress.
//
// Level-0 header, little-endian:
//   0   1  header size H, counting from offset 2; the data starts at H + 2
//   1   1  checksum: sum of the H header bytes from offset 2, modulo 256
//   2   5  method: "-lh5-", "-lh0-"
//   7   4  packed size
//   11  4  original size
//   15  4  MS-DOS time stamp
//   19  1  file attribute
//   20  1  header level, 0
//   21  1  name length n, then n bytes of name
//   22+n 2 CRC-16/ARC of the original data; extension bytes may follow up to H + 2
// Other levels (1 and 2, which LHA writes unless told otherwise, keep the
// level at offset 20 too, but no checksum at offset 1) and other methods
// are named when they are refused.
class LhaArchive {
public:
    // Members larger than this are taken for corrupt: YM files stay far below.
    static constexpr uint32_t kMaxOriginalSize = 16u << 20;

    // Whether the bytes start like an LHA archive of any method: a non-zero
    // first byte and "-l??-" at offset 2.
    static bool IsArchive(const uint8_t* data, size_t size);
    // Whether the method at offset 2 is one Unpack reads.
    static bool IsReadableMethod(const uint8_t* data, size_t size);

    // Unpacks the first member into member. False, with the reason in error,
    // when the header, the packed data or its CRC is wrong, or the header's
    // level or the method is not one read here.
    static bool Unpack(const uint8_t* data, size_t size, std::vector<uint8_t>& member, std::string& error);
};
