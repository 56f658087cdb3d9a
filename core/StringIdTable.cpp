#include "core/StringIdTable.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/Diagnostics.h"

namespace {

StringIdTable* table = nullptr;

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

// Matches the hash: only 'a' to 'z' fold.
bool SameTextIgnoringCase(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b) {
        if (UpperAscii(*a) != UpperAscii(*b))
            return false;
    }
    return *a == *b;
}

void* Allocate(size_t bytes)
{
    void* block = std::malloc(bytes);
    if (!block)
        QUIBB_FATAL_ERROR("Allocation failed when allocating memory for string id table");
    return block;
}

char** AllocateSlots(int capacity)
{
    size_t bytes = sizeof(char*) * static_cast<size_t>(capacity);
    char** slots = static_cast<char**>(Allocate(bytes));
    if (slots)
        std::memset(slots, 0, bytes);
    return slots;
}

} // namespace

StringIdTable& StringIdTable::Get()
{
    if (!table) {
        table = new StringIdTable;
        std::atexit(Release);
    }
    return *table;
}

void StringIdTable::Release()
{
    delete table;
    table = nullptr;
}

StringIdTable::StringIdTable()
{
    slots = AllocateSlots(capacity);
    blocks = static_cast<Block*>(Allocate(sizeof(Block) * static_cast<size_t>(blockCapacity)));
    if (blocks)
        AddBlock(kBlockSize);
}

StringIdTable::~StringIdTable()
{
    for (int i = 0; i < blockCount; ++i)
        std::free(blocks[i].start);
    std::free(blocks);
    std::free(slots);
}

uint32_t StringIdTable::EntryHash(const char* entryText)
{
    uint32_t hash;
    std::memcpy(&hash, entryText - sizeof(hash), sizeof(hash));
    return hash;
}

const char* StringIdTable::Intern(const char* text, uint32_t hash)
{
    // Only after a fatal allocation report that returned: the table cannot
    // take texts, and the caller gets no text.
    if (!slots || blockCount == 0)
        return nullptr;

    int mask = capacity - 1;
    int slot = static_cast<int>(hash & static_cast<uint32_t>(mask));
    for (; slots[slot]; slot = (slot + 1) & mask) {
        if (EntryHash(slots[slot]) == hash && SameTextIgnoringCase(slots[slot], text))
            return slots[slot];
    }

    if (count >= capacity - capacity / 3) {
        if (Grow())
            slot = FreeSlotFor(hash);
        else if (count >= capacity - 1)
            return nullptr; // one slot always stays free so that probes end
    }
    char* stored = Store(text, std::strlen(text), hash);
    if (!stored)
        return nullptr;
    slots[slot] = stored;
    ++count;
    return stored;
}

int StringIdTable::FreeSlotFor(uint32_t hash) const
{
    int mask = capacity - 1;
    int slot = static_cast<int>(hash & static_cast<uint32_t>(mask));
    while (slots[slot])
        slot = (slot + 1) & mask;
    return slot;
}

bool StringIdTable::Grow()
{
    char** grown = AllocateSlots(capacity * 2);
    if (!grown)
        return false;
    char** oldSlots = slots;
    int oldCapacity = capacity;
    slots = grown;
    capacity *= 2;
    for (int i = 0; i < oldCapacity; ++i) {
        if (oldSlots[i])
            slots[FreeSlotFor(EntryHash(oldSlots[i]))] = oldSlots[i];
    }
    std::free(oldSlots);
    return true;
}

char* StringIdTable::Store(const char* text, size_t length, uint32_t hash)
{
    size_t entrySize = length + kEntryOverhead;
    Block* target;
    if (entrySize > kBlockSize) {
        // Too long for any pool block: it gets a block of its own, filed
        // behind the current one so that the current one keeps filling.
        if (!AddBlock(entrySize))
            return nullptr;
        std::swap(blocks[blockCount - 1], blocks[blockCount - 2]);
        target = &blocks[blockCount - 2];
    } else {
        if (kBlockSize - blocks[blockCount - 1].fill < entrySize && !AddBlock(kBlockSize))
            return nullptr;
        target = &blocks[blockCount - 1];
    }
    char* entry = target->start + target->fill;
    std::memcpy(entry, &hash, sizeof(hash));
    std::memcpy(entry + sizeof(hash), text, length + 1);
    target->fill += entrySize;
    return entry + sizeof(hash);
}

bool StringIdTable::AddBlock(size_t size)
{
    if (blockCount == blockCapacity) {
        Block* grown = static_cast<Block*>(Allocate(sizeof(Block) * static_cast<size_t>(blockCapacity) * 2));
        if (!grown)
            return false;
        std::memcpy(grown, blocks, sizeof(Block) * static_cast<size_t>(blockCapacity));
        std::free(blocks);
        blocks = grown;
        blockCapacity *= 2;
    }
    char* start = static_cast<char*>(Allocate(size));
    if (!start)
        return false;
    blocks[blockCount].start = start;
    blocks[blockCount].fill = 0;
    ++blockCount;
    return true;
}
