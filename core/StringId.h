#pragma once

#include <cstdint>

// A text interned once per process and compared by identity. Texts that
// differ only in letter case give the same identifier; the first spelling
// interned is the one kept. The empty text gives the empty identifier.
class StringId {
public:
    StringId() = default;
    explicit StringId(const char* text);

    bool operator==(const StringId& other) const { return idString == other.idString; }
    bool operator!=(const StringId& other) const { return idString != other.idString; }

    // The interned spelling, or null for the empty identifier.
    const char* GetString() const { return idString; }
    uint32_t GetHash() const { return idHash; }

private:
    const char* idString = nullptr;
    uint32_t idHash = 0;
};

// Case-insensitive djb2-xor over the text's bytes, as signed characters.
uint32_t StringIdHash(const char* text);
