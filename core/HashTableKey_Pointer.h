#pragma once

#include <cstdint>

#include "core/HashTableKey.h"

// A key that is an object's address. Addresses that differ only in their
// lowest two bits share a hash but are different keys.
class HashTableKey_Pointer final : public HashTableKey {
public:
    HashTableKey_Pointer() = default;
    explicit HashTableKey_Pointer(const void* keyPointer);

    StringId GetType() const override
    {
        // Built once, on first use.
        static const StringId type("HashTableKey_Pointer");
        return type;
    }

    uint32_t GetHash() const override { return hash; }
    bool Compare(const HashTableKey& other) const override;

    // The same test for a table that knows both keys are of this class: the
    // type test of the general Compare always passes then, so only the
    // pointers are compared.
    bool Compare(const HashTableKey_Pointer& other) const { return pointer == other.pointer; }

    const void* GetPointer() const { return pointer; }

private:
    uint32_t hash = 0;
    const void* pointer = nullptr;
};
