#pragma once

#include <cstdint>

class Platform_FileSystem_File;
struct StaticBuffer;

// One asset's view of a stored file: the bytes offset .. offset + size of a
// platform file or of an archive's memory block.
struct ArchiveFile {
    // The file that holds the bytes, or null.
    Platform_FileSystem_File* file = nullptr;
    // The file belongs to the archive: the view neither deletes nor reopens it.
    bool shared = false;
    // The archive's block when it is held in memory, or null.
    StaticBuffer* memory = nullptr;
    // Inside the stored file; all ones while the asset is closed.
    uint32_t position = 0;
    int32_t offset = 0;
    int32_t size = 0;
};
