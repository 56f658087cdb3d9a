#include "tools/LineBuffer.h"

bool LineBuffer::TakeLine(std::string& line)
{
    const size_t end = pending_.find('\n');
    if (end == std::string::npos)
        return false;
    size_t length = end;
    if (length > 0 && pending_[length - 1] == '\r')
        --length;
    line.assign(pending_, 0, length);
    pending_.erase(0, end + 1);
    return true;
}

void LineBuffer::Finish()
{
    if (!pending_.empty() && pending_.back() != '\n')
        pending_ += '\n';
}
