/*
 * Append splits arriving bytes at each '\n' and hands the text before it to AppendToLine, which
 * caps the line under way and sets skipping_ when it cuts one. TakeLine reads finished lines from
 * start_ and trims those already taken. Finish ends a last line that has no '\n'.
 */
#include "tools/LineBuffer.h"

#include <cstring>

void LineBuffer::Append(const char* bytes, size_t count)
{
    while (count > 0) {
        const char* newline = static_cast<const char*>(std::memchr(bytes, '\n', count));
        const size_t length = newline ? size_t(newline - bytes) : count;
        if (!skipping_)
            AppendToLine(bytes, length);
        if (!newline)
            return;
        // A cut line got its '\n' when it was cut, so only an uncut line is ended here.
        if (!skipping_)
            pending_ += '\n';
        skipping_ = false;
        lineStart_ = pending_.size();
        bytes += length + 1;
        count -= length + 1;
    }
}

void LineBuffer::AppendToLine(const char* bytes, size_t count)
{
    // With 4000 bytes on the line, room is 96: appending 200 keeps 96, ends the line there and
    // drops the other 104.
    const size_t room = kMaxLength - (pending_.size() - lineStart_);
    if (count <= room) {
        pending_.append(bytes, count);
        return;
    }
    pending_.append(bytes, room);
    pending_ += '\n';
    lineStart_ = pending_.size();
    skipping_ = true;
}

bool LineBuffer::TakeLine(std::string& line)
{
    // Example: from "abcde\nxy" with start_ 0, the '\n' is at 5 and "abcde" is taken; start_
    // becomes 6, which outweighs the 2 bytes left, so the 6 are erased and lineStart_ drops from 6
    // to 0.
    const size_t end = pending_.find('\n', start_);
    if (end == std::string::npos)
        return false;
    size_t length = end - start_;
    if (length > 0 && pending_[end - 1] == '\r')
        --length;
    line.assign(pending_, start_, length);
    start_ = end + 1;
    // The lines taken are let go once they outweigh what is left, so that
    // each byte is moved at most once more than it is taken.
    if (start_ >= pending_.size() - start_) {
        pending_.erase(0, start_);
        lineStart_ -= start_;
        start_ = 0;
    }
    return true;
}

void LineBuffer::Finish()
{
    if (!skipping_ && pending_.size() > lineStart_) {
        pending_ += '\n';
        lineStart_ = pending_.size();
    }
    skipping_ = false;
}
