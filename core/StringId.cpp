#include "core/StringId.h"

#include "core/StringIdTable.h"

uint32_t StringIdHash(const char* text)
{
    uint32_t hash = 5381;
    for (const char* c = text; *c; ++c) {
        int32_t value = static_cast<signed char>(*c);
        if (value >= 'a' && value <= 'z')
            value -= 'a' - 'A';
        hash = (hash * 33) ^ static_cast<uint32_t>(value);
    }
    return hash;
}

StringId::StringId(const char* text)
{
    if (!text || !*text)
        return;
    uint32_t hash = StringIdHash(text);
    idString = StringIdTable::Get().Intern(text, hash);
    if (idString)
        idHash = hash;
}
