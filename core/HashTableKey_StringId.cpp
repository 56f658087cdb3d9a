#include "core/HashTableKey_StringId.h"

bool HashTableKey_StringId::Compare(const HashTableKey& other) const
{
    if (GetType() != other.GetType())
        return false;
    return id == static_cast<const HashTableKey_StringId&>(other).id;
}
