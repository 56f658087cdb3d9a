#pragma once

// Why a named file could not be opened, in words a player can act on, for
// the line that reports a failed load. Asked of the file system without
// opening anything again, so a pipe's writer is never waited for.
class AssetProblem {
public:
    // "there is no such file", "it is a folder, not a file" or "the file
    // cannot be opened" (it is there, but not for reading).
    static const char* WhyNotOpened(const char* path);
};
