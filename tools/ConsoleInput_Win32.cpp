#include "tools/ConsoleInput.h"

#include <windows.h>

#include <cstring>
#include <mutex>
#include <string>
#include <thread>

// A console or a pipe cannot be asked whether it holds something without
// waiting, so a thread of its own reads it, blocking, and keeps what it read
// for ReadNow. The thread shares this with the input and may outlive it,
// blocked in a read, until the process ends.
struct ConsoleInput::Reader {
    std::mutex lock;
    std::string waiting;
    bool ended = false;

    void Run()
    {
        const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
        char block[4096];
        for (;;) {
            DWORD got = 0;
            const bool read = input && input != INVALID_HANDLE_VALUE &&
                ReadFile(input, block, sizeof(block), &got, nullptr) && got > 0;
            std::lock_guard<std::mutex> hold(lock);
            if (!read) {
                ended = true;
                return;
            }
            waiting.append(block, got);
        }
    }
};

ConsoleInput::ConsoleInput()
    : reader_(std::make_shared<Reader>())
{
    std::thread([reader = reader_] { reader->Run(); }).detach();
}

ConsoleInput::~ConsoleInput() = default;

int ConsoleInput::ReadNow(char* block, int size)
{
    std::lock_guard<std::mutex> hold(reader_->lock);
    std::string& waiting = reader_->waiting;
    if (waiting.empty())
        return reader_->ended ? -1 : 0;
    const size_t count = waiting.size() < size_t(size) ? waiting.size() : size_t(size);
    std::memcpy(block, waiting.data(), count);
    waiting.erase(0, count);
    return int(count);
}
