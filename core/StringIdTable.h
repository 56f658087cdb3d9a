#pragma once

#include <cstddef>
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

    // The stored spelling of the text, interning it first if it is new;
    // null only when an allocation failed and its fatal report returned.
    const char* Intern(const char* text, uint32_t hash);

    int GetCapacity() const { return capacity; }
    int GetCount() const { return count; }
    int GetBlockCount() const { return blockCount; }

    static constexpr size_t kBlockSize = 4096;
    // Entry overhead: the hash in front and the terminating zero.
    static constexpr size_t kEntryOverhead = 5;

    StringIdTable(const StringIdTable&) = delete;
    StringIdTable& operator=(const StringIdTable&) = delete;

private:
    struct Block {
        char* start;
        size_t fill;
    };

    static void Release();
    static uint32_t EntryHash(const char* entryText);
    int FreeSlotFor(uint32_t hash) const;
    bool Grow();
    char* Store(const char* text, size_t length, uint32_t hash);
    bool AddBlock(size_t size);

    int capacity = 256;
    int count = 0;
    char** slots = nullptr;
    Block* blocks = nullptr;
    int blockCapacity = 8;
    int blockCount = 0;
};
