#pragma once

#include <cstddef>
#include <cstdint>

// Small helpers over the standard runtime. The wrappers keep the standard
// routines' own meaning and add nothing to it.

// Nearest integer, halves to even (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
int32_t FloatToInt(float value);

int Min(int a, int b);
// Values below 1 become 1.
int AtLeastOne(int value);

size_t StrLen(const char* text);
char* StrCpy(char* destination, const char* source);
char* StrNCpy(char* destination, const char* source, size_t count);
const char* StrChr(const char* text, int character);
int StrCmp(const char* a, const char* b);
int StrICmp(const char* a, const char* b);
int StrNICmp(const char* a, const char* b, size_t count);
// The copy is released with StrFree.
char* StrDup(const char* text);
void StrFree(char* text);
int StrToInt(const char* text);
int ToLower(int character);
int ToUpper(int character);
void* MemSet(void* destination, int value, size_t count);
void* MemCpy(void* destination, const void* source, size_t count);
void* MemAlloc(size_t size);
void* MemRealloc(void* block, size_t size);
void MemFree(void* block);
int SNPrintf(char* buffer, size_t size, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 3, 4)))
#endif
    ;
