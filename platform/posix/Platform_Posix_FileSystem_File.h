#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Platform_FileSystem_File.h"

// A file over a POSIX descriptor. Every request goes straight to the system;
// the path is resolved without regard to case each time the file is opened,
// created, tested or deleted.
class Platform_Posix_FileSystem_File : public Platform_FileSystem_File {
public:
    // A null path writes "No path specified!" and leaves the object pathless.
    explicit Platform_Posix_FileSystem_File(const char* path);
    ~Platform_Posix_FileSystem_File() override;

    const char* GetPath() override;
    bool Exists() override;
    bool Create() override;
    bool Open() override;
    bool Close() override;
    void Delete() override;
    int SetPosition(int offset, int origin) override;
    int GetPosition() override;

    int Write(const bool* elements, int count) override;
    int Write(const char* elements, int count) override;
    int Write(const short* elements, int count) override;
    int Write(const int* elements, int count) override;
    int Write(const long* elements, int count) override;
    int Write(const unsigned char* elements, int count) override;
    int Write(const unsigned short* elements, int count) override;
    int Write(const unsigned int* elements, int count) override;
    int Write(const unsigned long* elements, int count) override;
    int Write(const float* elements, int count) override;
    int Write(const double* elements, int count) override;

    int Read(bool* elements, int count) override;
    int Read(char* elements, int count) override;
    int Read(short* elements, int count) override;
    int Read(int* elements, int count) override;
    int Read(long* elements, int count) override;
    int Read(unsigned char* elements, int count) override;
    int Read(unsigned short* elements, int count) override;
    int Read(unsigned int* elements, int count) override;
    int Read(unsigned long* elements, int count) override;
    int Read(float* elements, int count) override;
    int Read(double* elements, int count) override;

    Platform_Posix_FileSystem_File(const Platform_Posix_FileSystem_File&) = delete;
    Platform_Posix_FileSystem_File& operator=(const Platform_Posix_FileSystem_File&) = delete;

private:
    template <class T>
    int ReadElements(T* elements, int count);
    template <class T>
    int WriteElements(const T* elements, int count);

    // Bytes moved, or -1 when the system failed; stops early only at the end of the file.
    int64_t ReadBytes(void* bytes, size_t byteCount);
    int64_t WriteBytes(const void* bytes, size_t byteCount);

    char* path_ = nullptr;
    int handle_ = -1;
};
