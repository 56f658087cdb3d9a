// The archive container, all numbers little-endian:
//
//   bytes 0-3    "QARC"
//   bytes 4-7    uint32 number of entries
//   bytes 8-11   uint32 bytes of the directory, which follows at byte 12
//   each entry:  uint16 length of the path, the path's bytes (no zero
//                byte; '/' or '\' separators, any letter case), uint32
//                offset of the stored file from the start of the archive,
//                uint32 its size
//
// The stored files lie anywhere after the directory, uncompressed. Every
// entry must lie inside the archive; an archive with any entry that does
// not, or a directory that does not add up, is refused as a whole. When a
// path is stored twice, its first entry is the one found.
#include "assets/Archive.h"

#include "assets/ArchiveFile.h"
#include "assets/Filename.h"
#include "core/HashTableIterator.h"
#include "core/LittleEndian.h"
#include "core/StringHelpers.h"
#include "platform/Platform_FileSystem_File.h"

namespace {

constexpr int kHeaderSize = 12;
constexpr int kSmallestEntry = 2 + 1 + 4 + 4;
// Far beyond any honest directory; keeps a hostile header from asking for
// a block the size of the archive.
constexpr int kMaxDirectoryBytes = 16 << 20;
constexpr int kMaxPathLength = 1023;

// The directory's entry count and byte count, or false for a header that
// cannot belong to an archive of this size.
bool ReadHeader(const uint8_t* header, int archiveSize, int* entryCount, int* directoryBytes)
{
    if (header[0] != 'Q' || header[1] != 'A' || header[2] != 'R' || header[3] != 'C')
        return false;
    uint32_t count = LoadLE32(header + 4);
    uint32_t bytes = LoadLE32(header + 8);
    if (bytes > static_cast<uint32_t>(archiveSize - kHeaderSize) || bytes > kMaxDirectoryBytes ||
        count > bytes / kSmallestEntry)
        return false;
    *entryCount = static_cast<int>(count);
    *directoryBytes = static_cast<int>(bytes);
    return true;
}

} // namespace

Archive::Archive(Platform_FileSystem_File* archiveFile)
    : file(archiveFile)
{
    int size = file->SetPosition(0, 2);
    uint8_t header[kHeaderSize];
    int entryCount = 0;
    int directoryBytes = 0;
    if (size < kHeaderSize || file->SetPosition(0, 0) != 0 ||
        file->Read(header, kHeaderSize) != kHeaderSize ||
        !ReadHeader(header, size, &entryCount, &directoryBytes))
        return;
    // One byte more, so that an empty directory still gets a block.
    uint8_t* bytes = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(directoryBytes) + 1));
    if (!bytes)
        return;
    if (file->Read(bytes, directoryBytes) == directoryBytes)
        valid = ReadDirectory(bytes, directoryBytes, entryCount, size);
    MemFree(bytes);
}

Archive::Archive(const void* bytes, int size)
{
    if (size < kHeaderSize || !bytes)
        return;
    block = static_cast<uint8_t*>(MemAlloc(static_cast<size_t>(size)));
    if (!block)
        return;
    MemCpy(block, bytes, static_cast<size_t>(size));
    memory.size = size;
    memory.data = block;
    int entryCount = 0;
    int directoryBytes = 0;
    if (ReadHeader(block, size, &entryCount, &directoryBytes))
        valid = ReadDirectory(block + kHeaderSize, directoryBytes, entryCount, size);
}

Archive::~Archive()
{
    if (file) {
        file->Close();
        delete file;
    }
    MemFree(block);
}

bool Archive::ReadDirectory(const uint8_t* bytes, int byteCount, int entryCount, int archiveSize)
{
    char path[kMaxPathLength + 1];
    int at = 0;
    for (int i = 0; i < entryCount; ++i) {
        if (byteCount - at < 2)
            return false;
        int length = LoadLE16(bytes + at);
        at += 2;
        if (length == 0 || length > kMaxPathLength || byteCount - at < length + 8)
            return false;
        MemCpy(path, bytes + at, static_cast<size_t>(length));
        path[length] = 0;
        if (static_cast<int>(StrLen(path)) != length)
            return false;
        at += length;
        uint32_t offset = LoadLE32(bytes + at);
        uint32_t size = LoadLE32(bytes + at + 4);
        at += 8;
        if (offset > static_cast<uint32_t>(archiveSize) || size > static_cast<uint32_t>(archiveSize) - offset)
            return false;

        HashTableKey_StringId key(Filename(path).GetStringId());
        HashTableIterator<HashTableKey_StringId, Entry> existing(directory);
        if (!existing.Find(key))
            directory.Insert(key, Entry{static_cast<int32_t>(offset), static_cast<int32_t>(size)});
    }
    return true;
}

ArchiveFile* Archive::Open(StringId path)
{
    HashTableIterator<HashTableKey_StringId, Entry> found(directory);
    if (!valid || !found.Find(HashTableKey_StringId(path)))
        return nullptr;
    const Entry& entry = found.GetCurrent();
    ArchiveFile* view = new ArchiveFile;
    if (file) {
        view->file = file;
        view->shared = true;
    } else {
        view->memory = &memory;
    }
    view->offset = entry.offset;
    view->size = entry.size;
    return view;
}
