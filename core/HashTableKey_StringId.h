#pragma once

#include <cstdint>

#include "core/HashTableKey.h"
#include "core/StringId.h"

// A key that is a string identifier: texts that differ only in letter case
// are the same key.
class HashTableKey_StringId final : public HashTableKey {
public:
    HashTableKey_StringId() = default;
    explicit HashTableKey_StringId(StringId keyId)
        : id(keyId)
    { }

    StringId GetType() const override
    {
        // Built once, on first use.
        static const StringId type("HashTableKey_StringId");
        return type;
    }

    uint32_t GetHash() const override { return id.GetHash(); }
    bool Compare(const HashTableKey& other) const override;

    // The same test for a table that knows both keys are of this class: the
    // type test of the general Compare always passes then, so only the
    // identifiers are compared.
    bool Compare(const HashTableKey_StringId& other) const { return id == other.id; }

    StringId GetStringId() const { return id; }

private:
    StringId id;
};
