#pragma once

#include <cstdint>

#include "core/HashTableKey.h"
#include "core/StringId.h"

// A key that is a whole number of up to 64 bits: a connection's number, or
// an address and a port packed into one value. Numbers that differ only in
// their high bits, or only in their low bits, spread over the table alike.
class HashTableKey_Integer final : public HashTableKey {
public:
    HashTableKey_Integer() = default;
    explicit HashTableKey_Integer(uint64_t keyValue)
        // Fibonacci hashing: the product's high half depends on every bit.
        : hash(static_cast<uint32_t>((keyValue * 0x9E3779B97F4A7C15ull) >> 32))
        , value(keyValue)
    { }

    StringId GetType() const override
    {
        // Built once, on first use.
        static const StringId type("HashTableKey_Integer");
        return type;
    }

    uint32_t GetHash() const override { return hash; }
    bool Compare(const HashTableKey& other) const override;

    // The same test for a table that knows both keys are of this class.
    bool Compare(const HashTableKey_Integer& other) const { return value == other.value; }

    uint64_t GetValue() const { return value; }

private:
    uint32_t hash = 0;
    uint64_t value = 0;
};
