#include "core/HashTableKey_Pointer.h"

#include <cstdint>

HashTableKey_Pointer::HashTableKey_Pointer(const void* keyPointer)
    : pointer(keyPointer)
{
    // The low 32 bits of the address as a signed value, shifted right
    // arithmetically: objects are at least 4-byte aligned, so the two bits
    // dropped carry no information.
    int32_t address = static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(keyPointer)));
    hash = static_cast<uint32_t>(address >> 2);
}

bool HashTableKey_Pointer::Compare(const HashTableKey& other) const
{
    if (GetType() != other.GetType())
        return false;
    return pointer == static_cast<const HashTableKey_Pointer&>(other).pointer;
}
