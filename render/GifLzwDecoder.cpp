#include "render/GifLzwDecoder.h"
#include "core/LittleEndian.h"

#include <cstring>

// Codes are packed least-significant bit first. The code size starts at
// the minimum code size + 1 bits; clear = 1 << minimum resets the table and
// the size, end = clear + 1 ends the data, and the first free entry is
// clear + 2. After each entry is added, the size grows by one bit when the
// next free entry reaches 1 << size, up to 12 bits; a full table of 4096
// entries takes no more. A code equal to the next free entry stands for the
// previous string followed by that string's first character.

namespace {

// Copies n bytes from an earlier place of the output to a later one that
// does not overlap it. Short strings, the most common, are moved as two
// words: both are loaded before either is stored, so the bytes past n that
// this also writes (into the slack, or over indices still to come) cannot
// disturb the ones copied.
void CopyString(uint8_t* to, const uint8_t* from, int n)
{
    if (n <= 16) {
        uint64_t a;
        uint64_t b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + 8, 8);
        std::memcpy(to, &a, 8);
        std::memcpy(to + 8, &b, 8);
    } else {
        std::memcpy(to, from, size_t(n));
    }
}

} // namespace

int64_t GifLzwDecoder::Decode(const uint8_t* data, int size, int minimumCodeSize, uint8_t* out, int64_t count)
{
    if (minimumCodeSize < 1 || minimumCodeSize > 11 || count <= 0 || count > kMaxCount || size <= 0) {
        return 0;
    }
    const int clear = 1 << minimumCodeSize;
    const int end = clear + 1;
    int codeSize = minimumCodeSize + 1;
    int next = clear + 2;
    const int64_t bitCount = int64_t(size) * 8;
    int64_t bit = 0;
    int64_t written = 0;
    int32_t previousPosition = -1; // none after a clear code
    int previousLength = 0;

    while (bit + codeSize <= bitCount) {
        const int code = int(LoadLE32(data + (bit >> 3)) >> (bit & 7)) & ((1 << codeSize) - 1);
        bit += codeSize;
        if (code == clear) {
            codeSize = minimumCodeSize + 1;
            next = clear + 2;
            previousPosition = -1;
            continue;
        }
        if (code == end) {
            break;
        }
        // A string that would run past the count is cut there; it is the last.
        const int64_t room = count - written;
        int stringLength;
        if (code < clear) {
            out[written] = uint8_t(code);
            stringLength = 1;
        } else if (code < next) {
            stringLength = length[code];
            CopyString(out + written, out + position[code], int(stringLength < room ? stringLength : room));
        } else if (code == next && previousPosition >= 0) {
            stringLength = previousLength + 1;
            if (previousLength < room) {
                CopyString(out + written, out + previousPosition, previousLength);
                out[written + previousLength] = out[previousPosition];
            } else {
                CopyString(out + written, out + previousPosition, int(room));
            }
        } else {
            break;
        }
        if (stringLength >= room) {
            return count;
        }
        // The new entry: the previous string and this one's first
        // character, which follows it in the output.
        if (previousPosition >= 0 && next < kMaxCodes) {
            position[next] = previousPosition;
            length[next] = uint16_t(previousLength + 1);
            ++next;
            if (next == (1 << codeSize) && codeSize < 12) {
                ++codeSize;
            }
        }
        previousPosition = int32_t(written);
        previousLength = stringLength;
        written += stringLength;
    }
    return written;
}
