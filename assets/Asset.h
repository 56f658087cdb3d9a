#pragma once

#include "assets/Filename.h"
#include "core/StringId.h"

class DynamicBuffer;
class Platform_FileSystem_File;
struct ArchiveFile;
struct StaticBuffer;

// The stream every file of the engine is read or written through. Its bytes
// come from one of four sources: a stored file found by the ArchiveManager,
// a caller's DynamicBuffer, a caller's StaticBuffer, or a plain file of the
// platform file system. An asset is closed and writable when made; Open
// makes it open and read-only, Create makes it writable, Close read-only.
//
// Read and Write move elements as the platform file does (see
// Platform_FileSystem_File) and answer the number of whole elements moved;
// they stop at the end of the data and never touch bytes outside it.
class Asset {
public:
    // A named asset: a view from the ArchiveManager when one exists and
    // places the name, else a file object of the file system, not yet opened.
    explicit Asset(const Filename& name);
    explicit Asset(StringId path);
    // Nameless assets over a caller's bytes, which must outlive them.
    explicit Asset(StaticBuffer* buffer);
    explicit Asset(DynamicBuffer* buffer);
    // The same source through its own file handle, at the same position;
    // the copy has no name.
    Asset(const Asset& other);
    Asset& operator=(const Asset&) = delete;
    ~Asset();

    bool Open();
    bool Create();
    bool Close();

    int GetSize();
    int GetPosition();
    // Origin 0 from the start, 1 from the current position, 2 from the end.
    // Answers the new position, or -1 when it would lie before the start or
    // the origin is unknown (a file takes an unknown origin as 0).
    int SetPosition(int offset, int origin);

    int Read(bool* buffer, int count);
    int Read(char* buffer, int count);
    int Read(short* buffer, int count);
    int Read(int* buffer, int count);
    int Read(long* buffer, int count);
    int Read(unsigned char* buffer, int count);
    int Read(unsigned short* buffer, int count);
    int Read(unsigned int* buffer, int count);
    int Read(unsigned long* buffer, int count);
    int Read(float* buffer, int count);
    int Read(double* buffer, int count);

    int Write(const bool* buffer, int count);
    int Write(const char* buffer, int count);
    int Write(const short* buffer, int count);
    int Write(const int* buffer, int count);
    int Write(const long* buffer, int count);
    int Write(const unsigned char* buffer, int count);
    int Write(const unsigned short* buffer, int count);
    int Write(const unsigned int* buffer, int count);
    int Write(const unsigned long* buffer, int count);
    int Write(const float* buffer, int count);
    int Write(const double* buffer, int count);

    const Filename& GetFilename() const { return filename; }

private:
    void FindSource();
    int SetMemoryPosition(int* position, int size, int offset, int origin);
    template <class T>
    int ReadElements(T* buffer, int count);
    template <class T>
    int ReadArchive(T* buffer, int count);
    template <class T>
    int WriteElements(const T* buffer, int count);
    template <class T>
    int WriteDynamicBuffer(const T* buffer, int count);

    // At most one source is set; each operation uses the first in this order:
    // archiveFile, dynamicBuffer, staticBuffer, file.
    DynamicBuffer* dynamicBuffer = nullptr;
    StaticBuffer* staticBuffer = nullptr;
    ArchiveFile* archiveFile = nullptr;
    Platform_FileSystem_File* file = nullptr;
    bool open = false;
    bool readOnly = false;
    Filename filename;
};
