#pragma once

#include <cstdint>

#include "assets/StaticBuffer.h"
#include "core/HashTable.h"
#include "core/HashTableKey_StringId.h"
#include "core/StringId.h"

class Platform_FileSystem_File;
struct ArchiveFile;

// One mounted archive: stored files laid end to end, uncompressed, in one
// open platform file or in one memory block, and a directory from each
// stored path to where its bytes lie. The container format is described in
// Archive.cpp.
class Archive {
public:
    // Takes over the open file and reads its directory.
    explicit Archive(Platform_FileSystem_File* file);
    // Keeps its own copy of the archive's bytes.
    Archive(const void* bytes, int size);
    ~Archive();

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // False when the directory could not be read; such an archive holds nothing.
    bool IsValid() const { return valid; }

    // A new view of the stored file with this path, or null.
    ArchiveFile* Open(StringId path);

private:
    struct Entry {
        int32_t offset = 0;
        int32_t size = 0;
    };

    bool ReadDirectory(const uint8_t* bytes, int byteCount, int entryCount, int archiveSize);

    Platform_FileSystem_File* file = nullptr;
    StaticBuffer memory;
    uint8_t* block = nullptr;
    HashTable<HashTableKey_StringId, Entry> directory;
    bool valid = false;
};
