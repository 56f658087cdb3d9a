#include "core/StringIdTable.h"

#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/Diagnostics.h"

namespace {

StringIdTable* table = nullptr;

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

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

}  // namespace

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
    slots = static_cast<char**>(Allocate(sizeof(char*) * capacity));
    std::memset(slots, 0, sizeof(char*) * capacity);
    blocks = static_cast<Block*>(Allocate(sizeof(Block) * blockCapacity));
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
    int mask = capacity - 1;
    int slot = static_cast<int>(hash & static_cast<uint32_t>(mask));
    for (; slots[slot]; slot = (slot + 1) & mask) {
        if (EntryHash(slots[slot]) == hash && SameTextIgnoringCase(slots[slot], text))
            return slots[slot];
    }

    if (count >= capacity - capacity / 3) {
        Grow();
        slot = FreeSlotFor(hash);
    }
    char* stored = Store(text, static_cast<int>(std::strlen(text)), hash);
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

void StringIdTable::Grow()
{
    char** oldSlots = slots;
    int oldCapacity = capacity;
    capacity *= 2;
    slots = static_cast<char**>(Allocate(sizeof(char*) * capacity));
    std::memset(slots, 0, sizeof(char*) * capacity);
    for (int i = 0; i < oldCapacity; ++i) {
        if (oldSlots[i])
            slots[FreeSlotFor(EntryHash(oldSlots[i]))] = oldSlots[i];
    }
    std::free(oldSlots);
}

char* StringIdTable::Store(const char* text, int length, uint32_t hash)
{
    int entrySize = length + kEntryOverhead;
    Block* target;
    if (entrySize > kBlockSize) {
        // Too long for any pool block: it gets a block of its own, filed
        // behind the current one so that the current one keeps filling.
        AddBlock(entrySize);
        std::swap(blocks[blockCount - 1], blocks[blockCount - 2]);
        target = &blocks[blockCount - 2];
    } else {
        if (kBlockSize - blocks[blockCount - 1].fill < entrySize)
            AddBlock(kBlockSize);
        target = &blocks[blockCount - 1];
    }
    char* entry = target->start + target->fill;
    std::memcpy(entry, &hash, sizeof(hash));
    std::memcpy(entry + sizeof(hash), text, static_cast<size_t>(length) + 1);
    target->fill += entrySize;
    return entry + sizeof(hash);
}

void StringIdTable::AddBlock(int size)
{
    if (blockCount == blockCapacity) {
        Block* grown = static_cast<Block*>(Allocate(sizeof(Block) * blockCapacity * 2));
        std::memcpy(grown, blocks, sizeof(Block) * blockCapacity);
        std::free(blocks);
        blocks = grown;
        blockCapacity *= 2;
    }
    blocks[blockCount].start = static_cast<char*>(Allocate(static_cast<size_t>(size)));
    blocks[blockCount].fill = 0;
    ++blockCount;
}
