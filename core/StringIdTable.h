#pragma once

#include <cstdint>

// The process's one intern table behind StringId. Texts live in 4096-byte
// pool blocks as (32-bit hash, bytes, zero) and are never freed before the
// process ends; the slots are an open-addressed table of pointers to them
// that doubles before it is two-thirds full.
class StringIdTable {
public:
    // The process's table, created on first use and released at process exit.
    static StringIdTable& Get();

    StringIdTable();
    ~StringIdTable();

    // The stored spelling of the text, interning it first if it is new.
    const char* Intern(const char* text, uint32_t hash);

    int GetCapacity() const { return capacity; }
    int GetCount() const { return count; }
    int GetBlockCount() const { return blockCount; }

    static constexpr int kBlockSize = 4096;
    // Entry overhead: the hash in front and the terminating zero.
    static constexpr int kEntryOverhead = 5;

    StringIdTable(const StringIdTable&) = delete;
    StringIdTable& operator=(const StringIdTable&) = delete;

private:
    struct Block {
        char* start;
        int fill;
    };

    static void Release();
    static uint32_t EntryHash(const char* entryText);
    int FreeSlotFor(uint32_t hash) const;
    void Grow();
    char* Store(const char* text, int length, uint32_t hash);
    void AddBlock(int size);

    int capacity = 256;
    int count = 0;
    char** slots = nullptr;
    Block* blocks = nullptr;
    int blockCapacity = 8;
    int blockCount = 0;
};
