/*
 * Implements every typed Read and Write overload through two templates over the backend's
 * ReadBytes and WriteBytes. Each overload forwards to ReadElements or WriteElements, which check
 * that the file is open, let ReadFileElements or WriteFileElements convert bool, long and unsigned
 * long to their file layout, and turn the byte total back into whole elements. A closed file or a
 * failed transfer prints a message and answers 0, the same result a caller sees for an empty
 * transfer.
 */
#include "platform/FileSystemFile.h"

#include "core/Diagnostics.h"
#include "core/StringHelpers.h"
#include "platform/FileElement.h"

FileSystemFile::FileSystemFile(const char* path)
{
    // Without a path the object stays pathless and GetPath answers null.
    if (path)
        path_ = StrDup(path);
    else
        DebugText("No path specified!\n");
}

FileSystemFile::~FileSystemFile()
{
    StrFree(path_);
}

const char* FileSystemFile::GetPath()
{
    return path_;
}

template <class T>
int FileSystemFile::ReadElements(T* elements, int count)
{
    // Checked here before any byte transfer, because ReadBytes may be called only while the file
    // is open.
    if (!IsOpen()) {
        DebugText("Tried to read from file that is not open for reading\n");
        return 0;
    }
    int64_t bytesRead = ReadFileElements(
        elements, count, [this](void* bytes, size_t size) { return ReadBytes(bytes, size); });
    if (bytesRead < 0) {
        DebugText("Read operation failed\n");
        return 0;
    }
    // A partial trailing element is not counted: reading 3 longs that yield 10 bytes answers 2, as
    // each long takes 4 bytes in the file.
    return static_cast<int>(bytesRead / FileElementSize<T>());
}

template <class T>
int FileSystemFile::WriteElements(const T* elements, int count)
{
    if (!IsOpen()) {
        DebugText("Tried to write to file that is not open for writing\n");
        return 0;
    }
    int64_t bytesWritten = WriteFileElements(
        elements, count, [this](const void* bytes, size_t size) { return WriteBytes(bytes, size); });
    if (bytesWritten < 0) {
        DebugText("Write operation failed\n");
        return 0;
    }
    // Counted in file elements, so writing 5 longs reports 5 for 20 bytes even where a long is 8
    // bytes in memory.
    return static_cast<int>(bytesWritten / FileElementSize<T>());
}

int FileSystemFile::Write(const bool* elements, int count)
{
    return WriteElements(elements, count);
}
int FileSystemFile::Write(const char* elements, int count)
{
    return WriteElements(elements, count);
}
int FileSystemFile::Write(const short* elements, int count)
{
    return WriteElements(elements, count);
}
int FileSystemFile::Write(const int* elements, int count)
{
    return WriteElements(elements, count);
}
// Goes through the conversion buffer, and each long keeps only its low 32 bits.
int FileSystemFile::Write(const long* elements, int count)
{
    return WriteElements(elements, count);
}
int FileSystemFile::Write(const unsigned char* elements, int count)
{
    return WriteElements(elements, count);
}
int FileSystemFile::Write(const unsigned short* elements, int count)
{
    return WriteElements(elements, count);
}
int FileSystemFile::Write(const unsigned int* elements, int count)
{
    return WriteElements(elements, count);
}
int FileSystemFile::Write(const unsigned long* elements, int count)
{
    return WriteElements(elements, count);
}
int FileSystemFile::Write(const float* elements, int count)
{
    return WriteElements(elements, count);
}
int FileSystemFile::Write(const double* elements, int count)
{
    return WriteElements(elements, count);
}

// Any nonzero byte reads back as true.
int FileSystemFile::Read(bool* elements, int count)
{
    return ReadElements(elements, count);
}
int FileSystemFile::Read(char* elements, int count)
{
    return ReadElements(elements, count);
}
int FileSystemFile::Read(short* elements, int count)
{
    return ReadElements(elements, count);
}
int FileSystemFile::Read(int* elements, int count)
{
    return ReadElements(elements, count);
}
// Each 4-byte file value is widened to long, keeping its sign.
int FileSystemFile::Read(long* elements, int count)
{
    return ReadElements(elements, count);
}
int FileSystemFile::Read(unsigned char* elements, int count)
{
    return ReadElements(elements, count);
}
int FileSystemFile::Read(unsigned short* elements, int count)
{
    return ReadElements(elements, count);
}
int FileSystemFile::Read(unsigned int* elements, int count)
{
    return ReadElements(elements, count);
}
int FileSystemFile::Read(unsigned long* elements, int count)
{
    return ReadElements(elements, count);
}
int FileSystemFile::Read(float* elements, int count)
{
    return ReadElements(elements, count);
}
int FileSystemFile::Read(double* elements, int count)
{
    return ReadElements(elements, count);
}
