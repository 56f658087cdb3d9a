#include "audio/Lh5Decoder.h"

namespace {

constexpr int kLiteralsAndLengths = 510; // 256 literals + lengths 3..256
constexpr int kPreCodeSymbols = 19;
constexpr int kDistanceClasses = 14; // window bits + 1
constexpr int kMaxCodeLength = 16;
constexpr int kMinMatch = 3;
// A decoder may look a little past the end of its input; more is corrupt.
constexpr size_t kAllowedOverrun = 2;

// Bits of the packed stream, most significant first; zeros past the end.
class BitReader {
public:
    BitReader(const uint8_t* bytes, size_t size)
        : bytes_(bytes)
        , size_(size)
    { }

    unsigned Bits(int count)
    {
        unsigned value = 0;
        for (int i = 0; i < count; ++i)
            value = value << 1 | Bit();
        return value;
    }

    unsigned Bit()
    {
        const size_t byte = position_ >> 3;
        const unsigned bit = byte < size_ ? (bytes_[byte] >> (7 - (position_ & 7))) & 1 : 0;
        ++position_;
        return bit;
    }

    bool Overrun() const { return (position_ + 7) / 8 > size_ + kAllowedOverrun; }

private:
    const uint8_t* bytes_;
    size_t size_;
    size_t position_ = 0;
};

// A canonical Huffman code, decoded a bit at a time: codes of each length
// follow those of the length before, in increasing symbol order.
class HuffmanCode {
public:
    // False when the lengths do not make a complete code.
    bool Build(const uint8_t* lengths, int symbolCount)
    {
        single_ = -1;
        for (int length = 0; length <= kMaxCodeLength; ++length)
            counts_[length] = 0;
        for (int s = 0; s < symbolCount; ++s)
            ++counts_[lengths[s]];
        counts_[0] = 0;
        // Each code of length n takes 2^(16-n) of the 2^16 leaves.
        long leaves = 0;
        for (int length = 1; length <= kMaxCodeLength; ++length)
            leaves += long(counts_[length]) << (kMaxCodeLength - length);
        if (leaves != 1L << kMaxCodeLength)
            return false;
        int offsets[kMaxCodeLength + 1];
        offsets[1] = 0;
        for (int length = 1; length < kMaxCodeLength; ++length)
            offsets[length + 1] = offsets[length] + counts_[length];
        for (int s = 0; s < symbolCount; ++s) {
            if (lengths[s] != 0)
                symbols_[offsets[lengths[s]]++] = uint16_t(s);
        }
        return true;
    }

    // A code of one symbol, decoded without reading any bits.
    void BuildSingle(int symbol) { single_ = symbol; }

    int Decode(BitReader& bits) const
    {
        if (single_ >= 0)
            return single_;
        int code = 0;
        int first = 0;
        int index = 0;
        for (int length = 1; length <= kMaxCodeLength; ++length) {
            code |= int(bits.Bit());
            const int count = counts_[length];
            if (code - first < count)
                return symbols_[index + code - first];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1; // cannot happen with a complete code
    }

private:
    int single_ = -1;
    int counts_[kMaxCodeLength + 1] = {};
    uint16_t symbols_[kLiteralsAndLengths] = {};
};

// The T and P tables: a count field, then 3-bit lengths, 7 and above
// continued by a run of 1 bits. zeroRunAfter is the index after which a 2-bit
// count of zero lengths follows (the T table's third length), or -1.
bool ReadShortTable(BitReader& bits, int symbolCount, int countBits, int zeroRunAfter, HuffmanCode& code)
{
    const int count = int(bits.Bits(countBits));
    if (count == 0) {
        const int symbol = int(bits.Bits(countBits));
        if (symbol >= symbolCount)
            return false;
        code.BuildSingle(symbol);
        return true;
    }
    if (count > symbolCount)
        return false;
    uint8_t lengths[kPreCodeSymbols] = {};
    int i = 0;
    while (i < count) {
        int length = int(bits.Bits(3));
        if (length == 7) {
            while (bits.Bit()) {
                if (++length > kMaxCodeLength)
                    return false;
            }
        }
        lengths[i++] = uint8_t(length);
        if (i == zeroRunAfter) {
            for (int zeros = int(bits.Bits(2)); zeros > 0 && i < count; --zeros)
                lengths[i++] = 0;
        }
    }
    return !bits.Overrun() && code.Build(lengths, symbolCount);
}

bool ReadLiteralTable(BitReader& bits, const HuffmanCode& preCode, HuffmanCode& code)
{
    const int count = int(bits.Bits(9));
    if (count == 0) {
        const int symbol = int(bits.Bits(9));
        if (symbol >= kLiteralsAndLengths)
            return false;
        code.BuildSingle(symbol);
        return true;
    }
    if (count > kLiteralsAndLengths)
        return false;
    uint8_t lengths[kLiteralsAndLengths] = {};
    int i = 0;
    while (i < count) {
        const int t = preCode.Decode(bits);
        if (t < 0 || bits.Overrun())
            return false;
        if (t > 2) {
            lengths[i++] = uint8_t(t - 2);
            continue;
        }
        const int zeros = t == 0 ? 1 : t == 1 ? int(bits.Bits(4)) + 3 : int(bits.Bits(9)) + 20;
        if (zeros > count - i)
            return false;
        i += zeros; // the lengths are zero already
    }
    return code.Build(lengths, kLiteralsAndLengths);
}

} // namespace

bool Lh5Decoder::Decode(const uint8_t* packed, size_t packedSize, uint8_t* output, size_t outputSize)
{
    BitReader bits(packed, packedSize);
    HuffmanCode preCode;
    HuffmanCode literals;
    HuffmanCode distances;
    size_t written = 0;
    while (written < outputSize) {
        unsigned symbols = bits.Bits(16);
        if (symbols == 0 || !ReadShortTable(bits, kPreCodeSymbols, 5, 3, preCode) ||
            !ReadLiteralTable(bits, preCode, literals) ||
            !ReadShortTable(bits, kDistanceClasses, 4, -1, distances))
            return false;
        for (; symbols > 0 && written < outputSize; --symbols) {
            const int c = literals.Decode(bits);
            if (c < 0 || bits.Overrun())
                return false;
            if (c < 256) {
                output[written++] = uint8_t(c);
                continue;
            }
            const int p = distances.Decode(bits);
            if (p < 0)
                return false;
            const size_t distance = (p <= 1 ? size_t(p) : (size_t(1) << (p - 1)) + bits.Bits(p - 1)) + 1;
            if (distance > written)
                return false;
            size_t length = size_t(c - 256 + kMinMatch);
            if (length > outputSize - written)
                length = outputSize - written;
            // Byte by byte: the source may overlap what is being written.
            for (; length > 0; --length, ++written)
                output[written] = output[written - distance];
        }
    }
    return !bits.Overrun();
}
