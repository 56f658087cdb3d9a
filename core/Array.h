#pragma once

#include <new>
#include <utility>

#include "core/Diagnostics.h"

// A growable array of values. The block is allocated on the first Add and
// doubles when full; it never shrinks. Reads outside the array yield a
// default element instead of failing, so callers need no bounds checks.
// Element types need a default constructor and assignment.
template <class T>
class Array {
public:
    explicit Array(int requestedCapacity = 64)
        // A capacity below 1 could never grow by doubling.
        : initialCapacity(requestedCapacity < 1 ? 1 : requestedCapacity)
        , capacity(initialCapacity)
    { }

    ~Array() { delete[] items; }

    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    // Appends a copy of the item; the item may be an element of this array.
    // If the block cannot grow, the item is dropped and the default element
    // is returned.
    T& Add(const T& item)
    {
        if (items && count < capacity) {
            items[count] = item;
            return items[count++];
        }
        int newCapacity = capacity;
        if (count >= capacity) {
            if (capacity > kMaxCapacity / 2) {
                QUIBB_FATAL_ERROR("Allocation failed when allocating memory for array");
                return DefaultItem();
            }
            newCapacity = capacity * 2;
        }
        T* block = new (std::nothrow) T[newCapacity];
        if (!block) {
            QUIBB_FATAL_ERROR("Allocation failed when allocating memory for array");
            return DefaultItem();
        }
        // The item first: it may be one of the elements about to move.
        block[count] = item;
        for (int i = 0; i < count; ++i)
            block[i] = std::move(items[i]);
        delete[] items;
        items = block;
        capacity = newCapacity;
        return items[count++];
    }

    // The element at the index, or the default element for an index outside
    // the array. The default element is reset on every such read, so a write
    // through one out-of-range reference never shows in the next.
    T& Get(int index)
    {
        if (items && index >= 0 && index < count)
            return items[index];
        return DefaultItem();
    }

    const T& Get(int index) const { return const_cast<Array*>(this)->Get(index); }

    int GetCount() const { return count; }
    int GetCapacity() const { return capacity; }

    // Puts the item at the index, moving the later elements up one place.
    // An index outside 0..count-1 leaves the item appended at the end.
    void InsertBefore(int index, const T& item)
    {
        int oldCount = count;
        Add(item);
        if (count == oldCount || index < 0 || index >= oldCount)
            return;
        T inserted = std::move(items[oldCount]);
        for (int i = oldCount; i > index; --i)
            items[i] = std::move(items[i - 1]);
        items[index] = std::move(inserted);
    }

    // Removes the element at the index, keeping the order of the others. The
    // freed place is reset so that it holds nothing alive (a handle, say).
    void Remove(int index)
    {
        if (!items || index < 0 || index >= count)
            return;
        for (int i = index + 1; i < count; ++i)
            items[i - 1] = std::move(items[i]);
        --count;
        items[count] = T();
    }

    // Removes the first element equal to the item, if there is one.
    void RemoveFirst(const T& item)
    {
        for (int i = 0; i < count; ++i) {
            if (items[i] == item) {
                Remove(i);
                return;
            }
        }
    }

private:
    static constexpr int kMaxCapacity = 0x7FFFFFFF;

    static T& DefaultItem()
    {
        static T defaultItem{};
        defaultItem = T();
        return defaultItem;
    }

    int initialCapacity;
    int capacity;
    int count = 0;
    T* items = nullptr;
};
