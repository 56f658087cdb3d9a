#include "tools/ConsoleInput.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

// The descriptor is asked whether it can be read, without waiting: no
// reader is needed.
ConsoleInput::ConsoleInput() = default;
ConsoleInput::~ConsoleInput() = default;

int ConsoleInput::ReadNow(char* block, int size)
{
    pollfd entry = {STDIN_FILENO, POLLIN, 0};
    if (poll(&entry, 1, 0) <= 0)
        return 0;
    const ssize_t got = read(STDIN_FILENO, block, size_t(size));
    if (got > 0)
        return int(got);
    return got < 0 && errno == EINTR ? 0 : -1;
}
