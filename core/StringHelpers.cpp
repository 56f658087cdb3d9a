#include "core/StringHelpers.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int32_t FloatToInt(float value)
{
    // lrint rounds in the current mode, round-to-nearest-even, which the
    // engine never changes; unlike a cast it has no undefined range.
    return static_cast<int32_t>(std::lrint(value));
}

int Min(int a, int b)
{
    return a < b ? a : b;
}
int AtLeastOne(int value)
{
    return value < 1 ? 1 : value;
}

size_t StrLen(const char* text)
{
    return std::strlen(text);
}
char* StrCpy(char* destination, const char* source)
{
    return std::strcpy(destination, source);
}
char* StrNCpy(char* destination, const char* source, size_t count)
{
    return std::strncpy(destination, source, count);
}
const char* StrChr(const char* text, int character)
{
    return std::strchr(text, character);
}
int StrCmp(const char* a, const char* b)
{
    return std::strcmp(a, b);
}

int StrICmp(const char* a, const char* b)
{
    return StrNICmp(a, b, static_cast<size_t>(-1));
}

int StrNICmp(const char* a, const char* b, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb || ca == 0)
            return ca - cb;
    }
    return 0;
}

char* StrDup(const char* text)
{
    size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(std::malloc(size));
    if (copy)
        std::memcpy(copy, text, size);
    return copy;
}

void StrFree(char* text)
{
    std::free(text);
}
int StrToInt(const char* text)
{
    return std::atoi(text);
}
int ToLower(int character)
{
    return std::tolower(character);
}
int ToUpper(int character)
{
    return std::toupper(character);
}
void* MemSet(void* destination, int value, size_t count)
{
    return std::memset(destination, value, count);
}
void* MemCpy(void* destination, const void* source, size_t count)
{
    return std::memcpy(destination, source, count);
}
void* MemAlloc(size_t size)
{
    return std::malloc(size);
}
void* MemRealloc(void* block, size_t size)
{
    return std::realloc(block, size);
}
void MemFree(void* block)
{
    std::free(block);
}

int SNPrintf(char* buffer, size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    return written;
}
