/*
 * Keeps heap copies of names in a pointer block that Add doubles when full; Clear frees the copies
 * but keeps the block, which only the destructor releases.
 */
#include "platform/FileSystemNameList.h"

#include "core/StringHelpers.h"

namespace {

constexpr int kFirstCapacity = 64;

} // namespace

FileSystemNameList::~FileSystemNameList()
{
    Clear();
    MemFree(names_);
}

void FileSystemNameList::Add(const char* name)
{
    if (count_ == capacity_) {
        int capacity = capacity_ ? capacity_ * 2 : kFirstCapacity;
        // A failed realloc leaves the old block and count as they were, so the name is simply not
        // added.
        void* names = MemRealloc(names_, static_cast<size_t>(capacity) * sizeof(char*));
        if (!names)
            return;
        names_ = static_cast<char**>(names);
        capacity_ = capacity;
    }
    char* copy = StrDup(name);
    if (copy)
        names_[count_++] = copy;
}

void FileSystemNameList::Clear()
{
    for (int i = 0; i < count_; ++i)
        StrFree(names_[i]);
    count_ = 0;
}

const char* FileSystemNameList::Get(int index) const
{
    if (index < 0 || index >= count_)
        return nullptr;
    return names_[index];
}
