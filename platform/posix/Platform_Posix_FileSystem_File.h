#pragma once

#include "platform/FileSystemFile.h"

// A file over a POSIX descriptor. Every request goes straight to the system;
// the path is resolved without regard to case each time the file is opened,
// created, tested or deleted.
class Platform_Posix_FileSystem_File : public FileSystemFile {
public:
    explicit Platform_Posix_FileSystem_File(const char* path);
    ~Platform_Posix_FileSystem_File() override;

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

    int handle_ = -1;
};
