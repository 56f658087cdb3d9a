#include "assets/IrrXMLGuard.h"

#include <cstddef>
#include <vector>

namespace {

bool IsBlank(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Text of fewer than 3 characters that are all blanks is not reported.
bool IsReportedText(const uint8_t* c, int64_t start, int64_t end)
{
    if (end - start >= 3) {
        return true;
    }
    for (int64_t i = start; i < end; ++i) {
        if (!IsBlank(c[i])) {
            return true;
        }
    }
    return false;
}

} // namespace

// Walks the text node by node with irrXML's own scans, each bounded here.
// Every scan that irrXML does not stop at a zero character fails when it
// reaches the end; the answer is then where that node's '<' stands.
int64_t IrrXMLGuard::SafeCharacters(const uint8_t* c, int64_t length)
{
    int64_t p = 0;
    while (p < length - 1 && c[p] != 0) {
        const int64_t start = p;
        while (c[p] != '<' && c[p] != 0) {
            ++p;
        }
        if (c[p] == 0) {
            break;
        }
        if (p > start && IsReportedText(c, start, p)) {
            continue; // the tag is the next node
        }
        const int64_t tag = p++;
        if (c[p] == '/' || c[p] == '?') {
            while (p < length && c[p] != '>') {
                ++p;
            }
            if (p == length) {
                return tag;
            }
            ++p;
        } else if (c[p] == '!' && c[p + 1] == '[') {
            // CDATA: every scan stops at a zero, but a "]]>" that overlaps
            // the 8 characters skipped as "![CDATA[" gives a negative length.
            for (int skipped = 0; c[p] != 0 && skipped < 8; ++skipped) {
                ++p;
            }
            const int64_t begin = p;
            while (c[p] != 0) {
                const bool end = c[p] == '>' && c[p - 1] == ']' && c[p - 2] == ']';
                if (end && p - 2 < begin) {
                    return tag;
                }
                ++p;
                if (end) {
                    break;
                }
            }
        } else if (c[p] == '!') {
            // A comment ends at the '>' that balances its '<'s; its text is
            // then taken as 5 characters shorter than the scan.
            const int64_t begin = ++p;
            for (int open = 1; open > 0; ++p) {
                if (p == length) {
                    return tag;
                }
                open += c[p] == '<' ? 1 : c[p] == '>' ? -1 : 0;
            }
            if (p - begin < 5) {
                return tag;
            }
        } else {
            while (p < length && c[p] != '>' && !IsBlank(c[p])) {
                ++p;
            }
            bool closedByBracket = true;
            while (closedByBracket) {
                if (p >= length) {
                    return tag;
                }
                if (c[p] == '>') {
                    break;
                }
                if (IsBlank(c[p])) {
                    ++p;
                } else if (c[p] != '/') {
                    while (p < length && !IsBlank(c[p]) && c[p] != '=') {
                        ++p;
                    }
                    if (++p >= length) {
                        return tag;
                    }
                    while (c[p] != '"' && c[p] != '\'' && c[p] != 0) {
                        ++p;
                    }
                    if (c[p] == 0) {
                        return length; // irrXML stops reading here
                    }
                    const uint8_t quote = c[p++];
                    while (c[p] != quote && c[p] != 0) {
                        ++p;
                    }
                    if (c[p] == 0) {
                        return length;
                    }
                    ++p;
                } else {
                    ++p;
                    closedByBracket = false;
                }
            }
            ++p;
        }
    }
    return length;
}

int IrrXMLGuard::SafeLength(const uint8_t* bytes, int size)
{
    if (!bytes || size <= 0) {
        return 0;
    }
    // irrXML reads the bytes followed by four zeros, and its byte-order
    // marks as machine words of a little-endian machine.
    auto at = [&](int64_t i) -> uint32_t { return i < size ? bytes[i] : 0; };
    const uint32_t first32 = at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24;
    const uint32_t first16 = at(0) | at(1) << 8;
    int unit = 1;
    int header = 0;
    bool bigEndian = false;
    if (first32 == 0xFFFE0000u || first32 == 0x0000FEFFu) {
        unit = 4;
        header = 4;
        bigEndian = first32 == 0xFFFE0000u;
    } else if (first16 == 0xFFFEu || first16 == 0xFEFFu) {
        unit = 2;
        header = 2;
        bigEndian = first16 == 0xFFFEu;
    } else if (at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
        header = 3;
    }
    const int usable = unit == 4 ? size - size % 4 : size;
    const int64_t padded = int64_t(usable) + 4;
    const int64_t count = unit == 1 ? padded - header : padded / unit - 1;
    if (count <= 0) {
        return usable;
    }

    std::vector<uint8_t> characters(size_t(count), 0);
    bool swapping = bigEndian;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t offset = header + i * unit;
        uint32_t value = 0;
        for (int b = 0; b < unit; ++b) {
            value |= (offset + b < usable ? uint32_t(bytes[offset + b]) : 0u) << (8 * b);
        }
        if (swapping) {
            if (value == 0) {
                swapping = false;
            } else {
                value = unit == 2
                    ? ((value >> 8) | (value << 8)) & 0xFFFF
                    : (value >> 24) | ((value >> 8) & 0xFF00) | ((value << 8) & 0xFF0000) | (value << 24);
            }
        }
        characters[size_t(i)] = uint8_t(value);
    }
    const int64_t safe = SafeCharacters(characters.data(), count);
    return safe >= count ? usable : int(header + safe * unit);
}
