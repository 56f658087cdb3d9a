#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Platform_FileSystem_File.h"

// What the file objects of every backend share: the path, and the typed
// transfers over the backend's byte transfers, with their messages.
class FileSystemFile : public Platform_FileSystem_File {
public:
    // A null path writes "No path specified!" and leaves the object pathless.
    explicit FileSystemFile(const char* path);
    ~FileSystemFile() override;

    FileSystemFile(const FileSystemFile&) = delete;
    FileSystemFile& operator=(const FileSystemFile&) = delete;

    const char* GetPath() override;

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

protected:
    virtual bool IsOpen() const = 0;
    // Bytes moved, or -1 when the system failed; stops early only at the end
    // of the file. Called only while the file is open.
    virtual int64_t ReadBytes(void* bytes, size_t byteCount) = 0;
    virtual int64_t WriteBytes(const void* bytes, size_t byteCount) = 0;

    char* path_ = nullptr;

private:
    template <class T>
    int ReadElements(T* elements, int count);
    template <class T>
    int WriteElements(const T* elements, int count);
};
