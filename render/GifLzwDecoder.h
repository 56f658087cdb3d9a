#pragma once

#include <cstdint>

// The variable-length LZW decoder of GIF image data. Instead of following
// prefix chains through a stack, every table entry remembers where its
// string was first written to the output and how long it is, and a new
// string is copied from there: an entry is always the previous string plus
// the first character of the one after it, and those lie side by side.
class GifLzwDecoder {
public:
    // Slack the output needs beyond its count: strings are copied in whole
    // words, so up to this many bytes past the last index may be written.
    static constexpr int kOutputSlack = 16;
    // Readable bytes the input needs beyond its size: codes are read four
    // bytes at a time.
    static constexpr int kInputSlack = 4;

    // Decodes the codes in data (size bytes) into at most count colour
    // indices and answers how many were written. Decoding stops at the end
    // code, when count is reached, when the data runs out, or at a code
    // that is not yet defined; a minimum code size outside 1..11 decodes
    // nothing, and so does a count beyond kMaxCount.
    static constexpr int64_t kMaxCount = int64_t(1) << 30;
    int64_t Decode(const uint8_t* data, int size, int minimumCodeSize, uint8_t* out, int64_t count);

private:
    static constexpr int kMaxCodes = 4096;

    int32_t position[kMaxCodes];
    uint16_t length[kMaxCodes];
};
