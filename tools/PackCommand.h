#pragma once

#include <cstdio>

// qbbtool pack DIR OUT.zip: every file under DIR in a zip archive the engine
// mounts: entries stored uncompressed, named by their path under DIR with
// '/' between folders, in name order, each with its CRC-32 and dated
// 1980-01-01 so that the same folder always packs to the same bytes.
// Refuses, writing nothing, what the engine would refuse to mount: a name
// Filename::WhyNotArchivePath refuses (a backslash, a drive letter: "a:b"),
// two names that differ only in letter case, more than 65535 files, a
// central directory larger than the engine reads, or more than 2 GiB. The
// archive is written whole or not at all (OutputFile), and the archive
// itself, or its temporary file, is never packed, however its path is spelt.
// Answers QbbTool's exit codes; a line of what was packed goes to out,
// messages to err.
class PackCommand {
public:
    PackCommand(std::FILE* output, std::FILE* messages)
        : out(output)
        , err(messages)
    { }

    int Run(const char* folder, const char* archive);

private:
    std::FILE* out;
    std::FILE* err;
};
