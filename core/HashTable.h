#pragma once

#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "core/Diagnostics.h"
#include "core/HashTableKey.h"

template <class K, class V>
class HashTableIterator;

// An open-addressing table from key objects (a HashTableKey class K, held by
// value) to values. Slots are linearly probed; each slot counts the keys
// whose home it is, so a lookup stops once it has seen them all rather than
// at the first free slot, and removal only has to clear a slot. The slot
// count is a power of two and doubles before the table is two-thirds full.
// Reads and walks go through HashTableIterator.
template <class K, class V>
class HashTable {
public:
    // The slot count is rounded up to a power of two (1 for 1 or less).
    explicit HashTable(int slotCount = 64)
        : initialCapacity(RoundUpToPowerOfTwo(slotCount))
        , capacity(initialCapacity)
    { }

    ~HashTable() { delete[] entries; }

    HashTable(const HashTable&) = delete;
    HashTable& operator=(const HashTable&) = delete;

    // Stores the pair without looking for an equal key: callers that need
    // unique keys look the key up first. If the slots cannot grow, the pair
    // is dropped.
    void Insert(const K& key, const V& value)
    {
        if (count >= capacity - capacity / 3 && !Grow())
            return;
        if (!entries) {
            entries = AllocateSlots(capacity);
            if (!entries)
                return;
        }
        Slot& slot = Claim(entries, capacity, key.GetHash());
        slot.key = key;
        slot.value = value;
        ++count;
    }

    // Removes the first stored entry whose key equals this one, if any.
    template <class Key>
    void Remove(const Key& key)
    {
        int found = Search(key);
        if (found < 0)
            return;
        entries[found].used = false;
        --entries[key.GetHash() & Mask()].homeCount;
        --count;
    }

    int GetCapacity() const { return capacity; }
    int GetCount() const { return count; }

private:
    friend class HashTableIterator<K, V>;

    static_assert(std::is_base_of<HashTableKey, K>::value, "keys derive from HashTableKey");

    struct Slot {
        K key;
        V value;
        bool used = false;
        int homeCount = 0;
    };

    static constexpr int kMaxCapacity = 1 << 30;

    static int RoundUpToPowerOfTwo(int request)
    {
        int rounded = 1;
        while (rounded < request && rounded < kMaxCapacity)
            rounded *= 2;
        return rounded;
    }

    static Slot* AllocateSlots(int slotCount)
    {
        Slot* block = new (std::nothrow) Slot[slotCount];
        if (!block)
            QUIBB_FATAL_ERROR("Allocation failed when allocating memory for hash table");
        return block;
    }

    // Counts a key of this hash at its home and marks the first free slot
    // from the home onwards as used. The block must have a free slot.
    static Slot& Claim(Slot* block, int slotCount, uint32_t hash)
    {
        uint32_t mask = static_cast<uint32_t>(slotCount - 1);
        uint32_t index = hash & mask;
        ++block[index].homeCount;
        while (block[index].used)
            index = (index + 1) & mask;
        block[index].used = true;
        return block[index];
    }

    // Doubles the slots, placing the entries again in slot order; false when
    // the new block cannot be had, the table then stays as it was.
    bool Grow()
    {
        if (capacity >= kMaxCapacity) {
            QUIBB_FATAL_ERROR("Allocation failed when allocating memory for hash table");
            return false;
        }
        int newCapacity = capacity * 2;
        Slot* block = AllocateSlots(newCapacity);
        if (!block)
            return false;
        if (entries) {
            for (int i = 0; i < capacity; ++i) {
                Slot& old = entries[i];
                if (!old.used)
                    continue;
                Slot& slot = Claim(block, newCapacity, old.key.GetHash());
                slot.key = std::move(old.key);
                slot.value = std::move(old.value);
            }
        }
        delete[] entries;
        entries = block;
        capacity = newCapacity;
        return true;
    }

    uint32_t Mask() const { return static_cast<uint32_t>(capacity - 1); }

    // The slot of the first stored key equal to this one, or -1. Visits only
    // as many keys of the home as the home's count says exist.
    template <class Key>
    int Search(const Key& key) const
    {
        static_assert(std::is_base_of<HashTableKey, Key>::value, "keys derive from HashTableKey");
        if (!entries || count == 0)
            return -1;
        uint32_t mask = Mask();
        uint32_t hash = key.GetHash();
        uint32_t home = hash & mask;
        int remaining = entries[home].homeCount;
        for (uint32_t index = home; remaining > 0; index = (index + 1) & mask) {
            const Slot& slot = entries[index];
            if (!slot.used)
                continue;
            uint32_t storedHash = slot.key.GetHash();
            if ((storedHash & mask) != home)
                continue;
            --remaining;
            // The full hash first: it settles most mismatches without Compare.
            if (storedHash == hash && slot.key.Compare(key))
                return static_cast<int>(index);
        }
        return -1;
    }

    int initialCapacity;
    int capacity;
    int count = 0;
    Slot* entries = nullptr;
};
