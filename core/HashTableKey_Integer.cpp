#include "core/HashTableKey_Integer.h"

bool HashTableKey_Integer::Compare(const HashTableKey& other) const
{
    if (GetType() != other.GetType())
        return false;
    return value == static_cast<const HashTableKey_Integer&>(other).value;
}
