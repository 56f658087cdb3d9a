#pragma once

#include "core/Array.h"
#include "core/Singleton.h"
#include "core/StringId.h"

class Archive;
class Filename;
struct ArchiveFile;

// Decides where the bytes of each named asset come from: a loose file in a
// subdirectory of the working directory, else the newest mounted archive
// that holds the name. The working directory is looked at once, when the
// manager is made.
class ArchiveManager : public Singleton<ArchiveManager> {
public:
    ArchiveManager();
    ~ArchiveManager() override;

    // A new view of the named file, or null when neither a loose file under
    // one of the subdirectories nor an archive has it. May intern the name.
    ArchiveFile* Open(Filename& filename);

    // Adds a zip archive of stored entries, read through the file system;
    // it is searched before those mounted earlier. False, with a line of
    // debugger text saying why, when the file cannot be opened or the
    // archive is refused (see Archive).
    bool Mount(const Filename& filename);
    // The same for an archive whose bytes are in memory; the manager keeps a copy.
    bool Mount(const void* bytes, int size);

private:
    bool Add(Archive* archive, const char* name);
    ArchiveFile* OpenLooseFile(Filename& filename);

    Array<Archive*> archives;
    Array<StringId> subdirectories;
};
