#pragma once

#include <memory>

// The program's standard input (a terminal, a pipe or a file), read without
// ever waiting, so that a program that also runs frames can take what has
// been typed in each frame. Each system reads it its own way
// (ConsoleInput_Posix.cpp, ConsoleInput_Win32.cpp).
class ConsoleInput {
public:
    ConsoleInput();
    ~ConsoleInput();

    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;

    // What the input holds now, up to size bytes into block: the number of
    // bytes (more than 0), 0 when none waits yet, or -1 once it has ended.
    int ReadNow(char* block, int size);

private:
    struct Reader;
    std::shared_ptr<Reader> reader_;
};
