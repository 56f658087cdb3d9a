#pragma once

#include <cstddef>
#include <string>

// Bytes that arrive in pieces, handed out as whole lines of at most
// kMaxLength bytes. A longer line is cut there, and the rest of it, up to its
// newline, is dropped: a line that never ends holds no more than that.
class LineBuffer {
public:
    static constexpr size_t kMaxLength = 4096;

    void Append(const char* bytes, size_t count);

    // The next whole line, without its '\n' (or "\r\n"); false when no whole
    // line waits.
    bool TakeLine(std::string& line);

    // The bytes have ended: a last line without its '\n' becomes whole.
    void Finish();

private:
    // Adds bytes holding no '\n', as much of them as the line has room for;
    // a line that overflows is ended at its limit and the rest of it skipped.
    void AppendToLine(const char* bytes, size_t count);

    std::string pending_;   // lines ending in '\n', then the line under way
    size_t start_ = 0;      // where the first line not yet taken starts
    size_t lineStart_ = 0;  // where the line under way starts
    bool skipping_ = false; // dropping the rest of a line that was cut
};
