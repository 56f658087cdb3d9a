#pragma once

class FileSystemDevice;

// The storage devices a file system service lists, in the order they were
// added: at most 64, owned by the list.
class FileSystemDevices {
public:
    FileSystemDevices() = default;
    ~FileSystemDevices();

    FileSystemDevices(const FileSystemDevices&) = delete;
    FileSystemDevices& operator=(const FileSystemDevices&) = delete;

    // A device of that name (its first 10 characters); nothing beyond 64.
    void Add(const char* name);
    void Clear();

    int GetCount() const { return deviceCount_; }
    // Null for an index out of range.
    FileSystemDevice* Get(int index) const;

private:
    static constexpr int kMaxDevices = 64;

    int deviceCount_ = 0;
    FileSystemDevice* devices_[kMaxDevices] = {};
};
