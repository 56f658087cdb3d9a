#pragma once

#include <cstddef>

#include "core/StringId.h"

// The name of an asset: a path with '/' separators, compared without regard
// to letter case. It holds either its own text or, once interned, a StringId
// of it.
class Filename {
public:
    // No name at all: GetString answers null and the name equals no other.
    Filename() = default;
    // The normalised copy of the path; implicit so that a path can name an asset.
    Filename(const char* path);
    // The normalised identifier; an empty one stands for ".".
    explicit Filename(StringId path);
    Filename(const Filename& other);
    Filename& operator=(const Filename& other);
    ~Filename();

    // A new copy (released with StrFree) with every '\' made '/' and one
    // trailing '/' dropped; a null or empty path gives ".".
    static char* NormalizePath(const char* path);

    // Why a path stored in an archive cannot name an asset, or null when it
    // can; a zero byte follows its length bytes. Such a path is relative:
    // none of its bytes zero, no backslash (NormalizePath would make it another name), no leading '/'
    // or drive letter, no ".." component. Mounting refuses an archive that
    // holds one and packing refuses to write it. The answer follows the
    // path in a sentence: "a:b.txt is an absolute path".
    static const char* WhyNotArchivePath(const char* path, size_t length);

    // Interns the text, which is then released.
    StringId GetStringId();
    // The text, else the identifier's text; null for no name.
    const char* GetString() const;

    // Identifiers alone compare by identity; otherwise the two strings are
    // compared without regard to case, and a side without any is unequal to all.
    bool operator==(const Filename& other) const;
    bool operator!=(const Filename& other) const { return !(*this == other); }

private:
    char* text = nullptr;
    StringId id;
};
