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

// Elements that need converting pass through a buffer of this many bytes.
constexpr int kFileElementConversionBytes = 4096;

// Reads count elements through readBytes(void* bytes, size_t byteCount) ->
// int64_t, which answers the bytes read (fewer only at the end of the file)
// or -1 when the system failed. Elements that do not lie as in memory are
// converted a buffer at a time. Answers the bytes read, or -1.
template <class T, class ReadBytes>
int64_t ReadFileElements(T* elements, int count, ReadBytes readBytes)
{
    constexpr int size = FileElementSize<T>();
    if (count <= 0)
        return 0;
    if constexpr (FileElementIsPlain<T>()) {
        return readBytes(elements, static_cast<size_t>(count) * size);
    } else {
        uint8_t buffer[kFileElementConversionBytes];
        constexpr int perPass = kFileElementConversionBytes / size;
        int64_t bytesRead = 0;
        for (int done = 0; done < count;) {
            int wanted = count - done < perPass ? count - done : perPass;
            int64_t got = readBytes(buffer, static_cast<size_t>(wanted) * size);
            if (got < 0)
                return -1;
            LoadFileElements(elements + done, buffer, static_cast<int>(got / size));
            bytesRead += got;
            done += wanted;
            if (got < static_cast<int64_t>(wanted) * size)
                break;
        }
        return bytesRead;
    }
}

// Writes count elements through writeBytes(const void* bytes, size_t
// byteCount) -> int64_t, which answers the bytes written or -1 when the
// system failed. Answers the bytes written, or -1.
template <class T, class WriteBytes>
int64_t WriteFileElements(const T* elements, int count, WriteBytes writeBytes)
{
    constexpr int size = FileElementSize<T>();
    if (count <= 0)
        return 0;
    if constexpr (FileElementIsPlain<T>()) {
        return writeBytes(elements, static_cast<size_t>(count) * size);
    } else {
        uint8_t buffer[kFileElementConversionBytes];
        constexpr int perPass = kFileElementConversionBytes / size;
        int64_t bytesWritten = 0;
        for (int done = 0; done < count;) {
            int wanted = count - done < perPass ? count - done : perPass;
            StoreFileElements(buffer, elements + done, wanted);
            int64_t put = writeBytes(buffer, static_cast<size_t>(wanted) * size);
            if (put < 0)
                return -1;
            bytesWritten += put;
            done += wanted;
        }
        return bytesWritten;
    }
}
