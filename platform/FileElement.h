#pragma once

#include <cstdint>
#include <type_traits>

#include "core/StringHelpers.h"

// How an element of a file transfer lies in the file. Most types lie as in
// memory; long and unsigned long always take 4 bytes, so that files keep one
// layout where long is 64 bits wide, and bool takes one byte that reads back
// as false for 0 and true for anything else, so a hostile byte can never
// become an invalid bool.
template <class T>
struct FileElement {
    using Stored = T;
};
template <>
struct FileElement<bool> {
    using Stored = uint8_t;
};
template <>
struct FileElement<long> {
    using Stored = int32_t;
};
template <>
struct FileElement<unsigned long> {
    using Stored = uint32_t;
};

// Bytes one element of T takes in a file.
template <class T>
constexpr int FileElementSize()
{
    return static_cast<int>(sizeof(typename FileElement<T>::Stored));
}

// Whether elements of T can be copied to and from a file's bytes as they are.
template <class T>
constexpr bool FileElementIsPlain()
{
    return std::is_same<typename FileElement<T>::Stored, T>::value;
}

// Turns count elements' worth of file bytes into elements.
template <class T>
void LoadFileElements(T* elements, const void* bytes, int count)
{
    using Stored = typename FileElement<T>::Stored;
    if (count <= 0)
        return;
    if constexpr (FileElementIsPlain<T>()) {
        MemCpy(elements, bytes, static_cast<size_t>(count) * sizeof(T));
    } else {
        const uint8_t* source = static_cast<const uint8_t*>(bytes);
        for (int i = 0; i < count; ++i) {
            Stored value;
            MemCpy(&value, source + static_cast<size_t>(i) * sizeof(Stored), sizeof(Stored));
            elements[i] = static_cast<T>(value);
        }
    }
}

// Turns count elements into their file bytes; a long outside 32 bits keeps
// its low 32 bits.
template <class T>
void StoreFileElements(void* bytes, const T* elements, int count)
{
    using Stored = typename FileElement<T>::Stored;
    if (count <= 0)
        return;
    if constexpr (FileElementIsPlain<T>()) {
        MemCpy(bytes, elements, static_cast<size_t>(count) * sizeof(T));
    } else {
        uint8_t* target = static_cast<uint8_t*>(bytes);
        for (int i = 0; i < count; ++i) {
            Stored value = static_cast<Stored>(elements[i]);
            MemCpy(target + static_cast<size_t>(i) * sizeof(Stored), &value, sizeof(Stored));
        }
    }
}
