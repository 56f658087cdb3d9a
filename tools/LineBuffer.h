#pragma once

#include <string>

// Bytes that arrive in pieces, handed out as whole lines.
class LineBuffer {
public:
    void Append(const char* bytes, size_t count) { pending_.append(bytes, count); }

    // The next whole line, without its '\n' (or "\r\n"); false when no
    // whole line waits.
    bool TakeLine(std::string& line);

    // The bytes have ended: a last line without its '\n' becomes whole.
    void Finish();

private:
    std::string pending_;
};
