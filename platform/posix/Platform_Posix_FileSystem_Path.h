#pragma once

#include <string>

// The system's spelling of an engine path. Asset names are written for a
// case-insensitive file system, so a path that does not exist as written is
// looked up again one component at a time, each component matched without
// regard to letter case against the entries of the directory found so far.
// Both '/' and '\' separate components.
class Platform_Posix_FileSystem_Path {
public:
    enum Result {
        // The path names an existing entry, under GetText's spelling.
        Found,
        // Every component but the last was found and the last names nothing
        // in any spelling: GetText is where a new entry would be made.
        Missing,
        // No path, an empty one, a missing directory on the way, or a
        // component that matches several entries and none exactly.
        Unreachable,
    };

    explicit Platform_Posix_FileSystem_Path(const char* path);

    Result GetResult() const { return result; }
    const char* GetText() const { return text.c_str(); }

private:
    void Resolve();

    Result result = Unreachable;
    std::string text;
};
