#pragma once

#include <cstdint>

#include "assets/StaticBuffer.h"
#include "core/HashTable.h"
#include "core/HashTableKey_StringId.h"
#include "core/StringId.h"

class Platform_FileSystem_File;
struct ArchiveFile;

// One mounted archive: a zip file whose entries are stored uncompressed
// (what `zip -0` writes), held in one open platform file or in one memory
// block, and a directory from each stored path to where its bytes lie. The
// parts of the zip format read, and what makes an archive unusable, are
// described in Archive.cpp.
class Archive {
public:
    // What the reader takes, which a writer of archives must keep to: the
    // engine's file positions are 31 bits, and the central directory is
    // read whole, so beyond this size it is taken for a lie rather than
    // allocated (65535 entries with names of 200 characters fit in it).
    static constexpr uint32_t kMaxBytes = 0x7FFFFFFF;
    static constexpr uint32_t kMaxDirectoryBytes = 16 << 20;

    // Takes over the open file and reads its directory.
    explicit Archive(Platform_FileSystem_File* file);
    // Keeps its own copy of the archive's bytes.
    Archive(const void* bytes, int size);
    ~Archive();

    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Null when the directory was read; otherwise why the archive was
    // refused, in a few words. A refused archive holds nothing.
    const char* GetProblem() const { return valid ? nullptr : problem; }

    // A new view of the stored file with this path, or null.
    ArchiveFile* Open(StringId path);

private:
    struct Entry {
        int32_t offset = 0;
        int32_t size = 0;
    };
    struct Span;
    // What the end of central directory record says.
    struct EndRecord {
        uint32_t entryCount = 0;
        uint32_t directoryBytes = 0;
        uint32_t directoryOffset = 0;
    };

    void ReadDirectory(uint32_t archiveSize);
    // Finds the end record and checks that the directory it places fits.
    bool ReadEndRecord(uint32_t archiveSize, EndRecord& record);
    // Checks every central header and its local header; fills in where each
    // entry lies, with its name copied into names.
    bool ReadEntries(const uint8_t* headers, uint32_t directoryBytes, uint32_t directoryOffset,
                     uint32_t entryCount, Span* spans, char* names, uint8_t* local);
    // Whether the entries' headers and bytes lie apart (the spans are sorted).
    bool EntriesApart(Span* spans, int count);
    bool AddEntries(const Span* spans, int count);
    // Copies count bytes at offset of the archive; false when they are not all there.
    bool ReadAt(uint32_t offset, void* bytes, uint32_t count);
    // Keeps why the archive is refused; always false.
    bool Refuse(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;

    Platform_FileSystem_File* file = nullptr;
    StaticBuffer memory;
    uint8_t* block = nullptr;
    HashTable<HashTableKey_StringId, Entry> directory;
    bool valid = false;
    char problem[320] = "not read";
};
