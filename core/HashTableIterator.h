#pragma once

#include "core/HashTable.h"

// A position in a HashTable: finds a key's value, or walks every entry in
// slot order:
//     for (HashTableIterator<K, V> it(table); it.IsValid(); it.MoveNext())
//         use(it.GetCurrent());
// A walk must not remove the entry at its own position: MoveNext does not
// move from a slot that is no longer used.
template <class K, class V>
class HashTableIterator {
public:
    // Starts on the first entry in slot order; index -1 for an empty table.
    explicit HashTableIterator(HashTable<K, V>& walked)
        : table(walked)
    {
        if (IsEmpty()) {
            index = -1;
            return;
        }
        while (index < table.capacity && !table.entries[index].used)
            ++index;
    }

    // Moves to the entry whose key equals this one and answers true; when
    // there is none, answers false and stays (index -1 for an empty table).
    template <class Key>
    bool Find(const Key& key)
    {
        if (IsEmpty()) {
            index = -1;
            return false;
        }
        int found = table.Search(key);
        if (found < 0)
            return false;
        index = found;
        return true;
    }

    bool IsValid() const
    {
        return !IsEmpty() && index >= 0 && index < table.capacity && table.entries[index].used;
    }

    // The value at the position, or a default value when the position is not
    // an entry. The default is reset on each such read, so a write through
    // one reference to it never shows in the next.
    V& GetCurrent()
    {
        if (IsValid())
            return table.entries[index].value;
        static V defaultValue{};
        defaultValue = V();
        return defaultValue;
    }

    // From an entry, moves to the next one in slot order, or to the end
    // (index = the slot count) after the last.
    void MoveNext()
    {
        if (IsEmpty()) {
            index = -1;
            return;
        }
        if (!IsValid())
            return;
        do
            ++index;
        while (index < table.capacity && !table.entries[index].used);
    }

    int GetIndex() const { return index; }

private:
    bool IsEmpty() const { return !table.entries || table.count == 0; }

    int index = 0;
    HashTable<K, V>& table;
};
