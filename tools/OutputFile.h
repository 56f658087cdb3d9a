#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// A file a command writes, made whole or not at all. The bytes go to a
// temporary file beside it, which takes its place once every byte is
// written, so a command that fails leaves neither a partial file nor a
// changed one. Links are followed to the file they name. A path naming
// something other than a regular file (a terminal, a pipe, /dev/full) is
// written in place and never removed.
// Messages read "PATH: cannot be written: reason".
class OutputFile {
public:
    explicit OutputFile(const char* path);
    // Removes the temporary file unless Commit put it in place.
    ~OutputFile();

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Where the bytes for the path go until they are complete.
    static std::string TemporaryPath(const char* path);

    bool Open(std::string& error);
    // A failed write is kept for Commit to report.
    void Write(const void* bytes, size_t size);
    uint64_t GetWritten() const { return written; }
    // Closes the file and puts it in place; false when any write failed.
    bool Commit(std::string& error);

    // Open, one Write and Commit.
    static bool WriteWhole(const char* path, const void* bytes, size_t size, std::string& error);

private:
    bool Fail(int code, std::string& error);

    std::string path;
    std::string temporary; // empty when the path is written in place
    std::string finalPath; // where the temporary file goes: the path, its links followed
    std::FILE* file = nullptr;
    uint64_t written = 0;
    int writeError = 0;
};
