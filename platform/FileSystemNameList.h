#pragma once

// The owned names of a directory listing, in the order they were added. The
// block is made for 64 names at the first addition and doubles when full.
class FileSystemNameList {
public:
    FileSystemNameList() = default;
    ~FileSystemNameList();

    FileSystemNameList(const FileSystemNameList&) = delete;
    FileSystemNameList& operator=(const FileSystemNameList&) = delete;

    // Appends a copy of the name; a name that cannot be stored is left out.
    void Add(const char* name);
    // Releases every name; the block stays for the next listing.
    void Clear();

    int GetCount() const { return count_; }
    // Null for an index out of range.
    const char* Get(int index) const;

private:
    int count_ = 0;
    int capacity_ = 0;
    char** names_ = nullptr;
};
