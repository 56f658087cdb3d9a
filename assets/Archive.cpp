// Archives are zip files (PKWARE's APPNOTE) whose entries are stored, not
// compressed. What is read, all numbers little-endian:
//
//   end of central directory, the last 22 bytes of the file but for a
//   comment of at most 65535 bytes after it:
//     0 "PK\5\6"  4 this disk (0)  6 the directory's disk (0)
//     8 entries on this disk  10 entries in all  12 directory bytes
//     16 directory offset  20 comment length
//   central directory, one header per entry:
//     0 "PK\1\2"  8 flags (bit 0, bit 6: encrypted)  10 method (0: stored)
//     20 compressed size  24 size  28 name length  30 extra length
//     32 comment length  42 offset of the local header  46 name, extra, comment
//   local header, before each entry's bytes:
//     0 "PK\3\4"  8 method  26 name length  28 extra length  30 name, extra,
//     then the stored bytes
//
// An archive is refused whole, with the reason, when any of this does not
// hold: the end record ends the file; one disk; no zip64 records; the
// directory lies between the entries and the end record and has room for
// every header it counts; each entry is stored and not encrypted, with equal
// sizes; its local header agrees with the central one on method and name;
// its header and bytes lie before the directory and apart from every other
// entry's; and its name is a relative path (Filename::WhyNotArchivePath,
// which the packer asks too) not stored twice (letter case aside). Entries
// whose name ends in '/' are folders and hold nothing. Checksums are not
// verified: reading the whole archive at mount time would cost start-up time
// for nothing a stored entry could not show when it is read.
#include "assets/Archive.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "assets/ArchiveFile.h"
#include "assets/Filename.h"
#include "core/HashTableIterator.h"
#include "core/LittleEndian.h"
#include "core/StringHelpers.h"
#include "platform/Platform_FileSystem_File.h"

// Where one entry's local header and bytes lie; the name is kept for the
// message when two overlap.
struct Archive::Span {
    uint32_t start; // the local header
    uint32_t data;
    uint32_t end;
    const char* name;
};

namespace {

constexpr uint32_t kEndRecordSize = 22;
constexpr uint32_t kMaxCommentSize = 65535;
constexpr uint32_t kCentralHeaderSize = 46;
constexpr uint32_t kLocalHeaderSize = 30;
constexpr uint32_t kZip64LocatorSize = 20;
constexpr uint32_t kZip64Marker = 0xFFFFFFFF;
constexpr uint16_t kEncryptedFlags = 0x0001 | 0x0040;
constexpr uint16_t kMethodStored = 0;

bool HasSignature(const uint8_t* bytes, uint8_t third, uint8_t fourth)
{
    return bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == third && bytes[3] == fourth;
}

} // namespace

Archive::Archive(Platform_FileSystem_File* archiveFile)
    : file(archiveFile)
{
    const int size = file->SetPosition(0, 2);
    if (size < 0)
        Refuse("its size cannot be read");
    else
        ReadDirectory(uint32_t(size));
}

Archive::Archive(const void* bytes, int size)
{
    if (!bytes || size <= 0) {
        ReadDirectory(0);
        return;
    }
    block = static_cast<uint8_t*>(MemAlloc(size_t(size)));
    if (!block) {
        Refuse("no memory for its copy");
        return;
    }
    MemCpy(block, bytes, size_t(size));
    memory.size = size;
    memory.data = block;
    ReadDirectory(uint32_t(size));
}

Archive::~Archive()
{
    if (file) {
        file->Close();
        delete file;
    }
    MemFree(block);
}

bool Archive::Refuse(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(problem, sizeof(problem), format, args);
    va_end(args);
    return false;
}

bool Archive::ReadAt(uint32_t offset, void* bytes, uint32_t count)
{
    if (block) {
        if (offset > uint32_t(memory.size) || count > uint32_t(memory.size) - offset)
            return false;
        MemCpy(bytes, block + offset, count);
        return true;
    }
    return file && offset <= kMaxBytes && count <= kMaxBytes &&
        file->SetPosition(int(offset), 0) == int(offset) &&
        file->Read(static_cast<unsigned char*>(bytes), int(count)) == int(count);
}

bool Archive::ReadEndRecord(uint32_t archiveSize, EndRecord& record)
{
    // Searched from the end, as a comment of its own length may follow it.
    if (archiveSize < kEndRecordSize)
        return Refuse("not a zip archive: %u bytes are too few", archiveSize);
    const uint32_t tailSize = std::min(archiveSize, kEndRecordSize + kMaxCommentSize);
    const uint32_t tailStart = archiveSize - tailSize;
    uint8_t* tail = static_cast<uint8_t*>(MemAlloc(tailSize));
    if (!tail || !ReadAt(tailStart, tail, tailSize)) {
        MemFree(tail);
        return Refuse("its end cannot be read");
    }
    int64_t at = int64_t(tailSize) - kEndRecordSize;
    while (at >= 0 &&
           !(HasSignature(tail + at, 5, 6) && at + kEndRecordSize + LoadLE16(tail + at + 20) == tailSize))
        --at;
    uint8_t end[kEndRecordSize];
    if (at >= 0)
        MemCpy(end, tail + at, kEndRecordSize);
    const bool zip64 = at >= int64_t(kZip64LocatorSize) && HasSignature(tail + at - kZip64LocatorSize, 6, 7);
    MemFree(tail);
    if (at < 0)
        return Refuse("not a zip archive: no end of central directory record");

    const uint32_t endOffset = tailStart + uint32_t(at);
    record.entryCount = LoadLE16(end + 10);
    record.directoryBytes = LoadLE32(end + 12);
    record.directoryOffset = LoadLE32(end + 16);
    if (zip64 || record.directoryOffset == kZip64Marker)
        return Refuse("a zip64 archive, which is not read");
    if (LoadLE16(end + 4) != 0 || LoadLE16(end + 6) != 0 || LoadLE16(end + 8) != record.entryCount)
        return Refuse("a zip archive spread over several disks");
    if (record.directoryOffset > endOffset || record.directoryBytes > endOffset - record.directoryOffset)
        return Refuse("its central directory lies outside the file");
    if (record.directoryBytes / kCentralHeaderSize < record.entryCount)
        return Refuse("its central directory of %u bytes cannot hold the %u entries it counts",
                      record.directoryBytes,
                      record.entryCount);
    if (record.directoryBytes > kMaxDirectoryBytes)
        return Refuse("its central directory of %u bytes is larger than any this engine reads",
                      record.directoryBytes);
    return true;
}

void Archive::ReadDirectory(uint32_t archiveSize)
{
    EndRecord record;
    if (!ReadEndRecord(archiveSize, record))
        return;
    const uint32_t entryCount = record.entryCount;
    const uint32_t directoryBytes = record.directoryBytes;
    const uint32_t directoryOffset = record.directoryOffset;

    // The directory is read whole. Each name is copied out with a zero byte
    // after it, for the messages and the directory's keys.
    uint8_t* headers = static_cast<uint8_t*>(MemAlloc(directoryBytes + 1));
    Span* spans = static_cast<Span*>(MemAlloc(sizeof(Span) * (entryCount + 1)));
    char* names = static_cast<char*>(MemAlloc(size_t(directoryBytes) + entryCount + 1));
    uint8_t* local = static_cast<uint8_t*>(MemAlloc(kLocalHeaderSize + 65535));
    if (!headers || !spans || !names || !local)
        Refuse("no memory for its directory");
    else if (!ReadAt(directoryOffset, headers, directoryBytes))
        Refuse("its central directory cannot be read");
    else
        valid = ReadEntries(headers, directoryBytes, directoryOffset, entryCount, spans, names, local) &&
            EntriesApart(spans, int(entryCount)) && AddEntries(spans, int(entryCount));
    MemFree(headers);
    MemFree(spans);
    MemFree(names);
    MemFree(local);
}

bool Archive::ReadEntries(const uint8_t* headers, uint32_t directoryBytes, uint32_t directoryOffset,
                          uint32_t entryCount, Span* spans, char* names, uint8_t* local)
{
    uint32_t position = 0;
    char* name = names;
    for (uint32_t i = 0; i < entryCount; ++i) {
        const uint8_t* header = headers + position;
        if (directoryBytes - position < kCentralHeaderSize || !HasSignature(header, 1, 2))
            return Refuse("central directory entry %u is damaged", i + 1);
        const uint32_t nameLength = LoadLE16(header + 28);
        const uint32_t recordBytes =
            kCentralHeaderSize + nameLength + LoadLE16(header + 30) + LoadLE16(header + 32);
        if (directoryBytes - position < recordBytes)
            return Refuse("central directory entry %u is cut off", i + 1);
        MemCpy(name, header + kCentralHeaderSize, nameLength);
        name[nameLength] = 0;
        position += recordBytes;

        const uint16_t flags = LoadLE16(header + 8);
        const uint16_t method = LoadLE16(header + 10);
        const uint32_t storedSize = LoadLE32(header + 20);
        const uint32_t size = LoadLE32(header + 24);
        const uint32_t localOffset = LoadLE32(header + 42);
        if (const char* bad = Filename::WhyNotArchivePath(name, nameLength))
            return nameLength == 0 ? Refuse("an entry %s", bad) : Refuse("%s %s", name, bad);
        if (flags & kEncryptedFlags)
            return Refuse("%s is encrypted", name);
        if (method != kMethodStored)
            return Refuse(
                "%s is compressed (method %u): entries must be stored, as zip -0 writes them", name, method);
        if (storedSize != size || size > kMaxBytes)
            return Refuse("%s has a size of %u but a stored size of %u", name, size, storedSize);

        // The local header, its name included, must agree with the central
        // one; its extra field may differ.
        if (localOffset > directoryOffset || directoryOffset - localOffset < kLocalHeaderSize + nameLength ||
            !ReadAt(localOffset, local, kLocalHeaderSize + nameLength) || !HasSignature(local, 3, 4) ||
            LoadLE16(local + 8) != method || LoadLE16(local + 26) != nameLength ||
            std::memcmp(local + kLocalHeaderSize, name, nameLength) != 0)
            return Refuse("%s: its local header does not match the central directory", name);
        const uint32_t dataStart = localOffset + kLocalHeaderSize + nameLength + LoadLE16(local + 28);
        if (dataStart > directoryOffset || size > directoryOffset - dataStart)
            return Refuse("%s lies beyond the entries' part of the file", name);
        spans[i] = {localOffset, dataStart, dataStart + size, name};
        name += nameLength + 1;
    }
    return true;
}

bool Archive::EntriesApart(Span* spans, int count)
{
    std::sort(spans, spans + count, [](const Span& a, const Span& b) { return a.start < b.start; });
    for (int i = 1; i < count; ++i) {
        if (spans[i].start < spans[i - 1].end)
            return Refuse("%s and %s overlap", spans[i - 1].name, spans[i].name);
    }
    return true;
}

bool Archive::AddEntries(const Span* spans, int count)
{
    for (int i = 0; i < count; ++i) {
        const char* name = spans[i].name;
        if (name[StrLen(name) - 1] == '/')
            continue;
        HashTableKey_StringId key(Filename(name).GetStringId());
        HashTableIterator<HashTableKey_StringId, Entry> existing(directory);
        if (existing.Find(key))
            return Refuse("%s is stored twice", name);
        directory.Insert(key, Entry{int32_t(spans[i].data), int32_t(spans[i].end - spans[i].data)});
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
