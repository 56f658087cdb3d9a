#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "tests/support/TempDirectory.h"

// What a command run by the shell in a directory gave: its exit code (-1 when
// it did not exit), its standard output and its standard error.
struct CommandResult {
    int code = -1;
    std::string out;
    std::string err;
};

inline CommandResult RunCommand(const TempDirectory& dir, const std::string& command)
{
    CommandResult result;
    std::FILE* pipe =
        popen(("cd '" + dir.Root().string() + "' && " + command + " 2>stderr.txt").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        result.out.append(buffer, got);
    const int status = pclose(pipe);
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = dir.ReadFile("stderr.txt");
    return result;
}
