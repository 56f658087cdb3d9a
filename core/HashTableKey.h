#pragma once

#include <cstdint>

#include "core/StringId.h"

// Base of the keys a HashTable stores. Keys of different classes never
// compare equal, whatever their hashes, because Compare checks GetType first.
class HashTableKey {
public:
    virtual ~HashTableKey() = default;

    // The key class's name as an identifier.
    virtual StringId GetType() const = 0;
    virtual uint32_t GetHash() const = 0;
    // True when the other key is of the same class and holds the same value.
    virtual bool Compare(const HashTableKey& other) const = 0;

protected:
    // Keys are copied by value into a table's slots, never through the base.
    HashTableKey() = default;
    HashTableKey(const HashTableKey&) = default;
    HashTableKey& operator=(const HashTableKey&) = default;
};
