#pragma once

#include "platform/FileSystemFile.h"

// A file over a Windows file handle. Every request goes straight to the
// system; the file is open to other programs for reading and writing.
class Platform_Win32_FileSystem_File : public FileSystemFile {
public:
    explicit Platform_Win32_FileSystem_File(const char* path);
    ~Platform_Win32_FileSystem_File() override;

    bool Exists() override;
    bool Create() override;
    bool Open() override;
    bool Close() override;
    void Delete() override;
    int SetPosition(int offset, int origin) override;
    int GetPosition() override;

private:
    bool IsOpen() const override;
    int64_t ReadBytes(void* bytes, size_t byteCount) override;
    int64_t WriteBytes(const void* bytes, size_t byteCount) override;

    // Opens the path with CreateFile; false when the file is open already.
    bool OpenHandle(unsigned long access, unsigned long disposition, unsigned long flags);
    // The file pointer moved by offset from the origin (a FILE_ constant).
    int MovePointer(long long offset, unsigned long method);

    // The open file's HANDLE, or null while the file is closed.
    void* handle_ = nullptr;
};
