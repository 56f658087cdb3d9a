#include "tools/ParseWholeNumber.h"

#include <cstdlib>

bool ParseWholeNumber(const char* text, int low, int high, int& value)
{
    if (!text || !*text) {
        return false;
    }
    char* end = nullptr;
    // Beyond long, strtol answers LONG_MAX or LONG_MIN, outside any int range.
    const long parsed = std::strtol(text, &end, 10);
    if (*end != 0 || parsed < low || parsed > high) {
        return false;
    }
    value = int(parsed);
    return true;
}
