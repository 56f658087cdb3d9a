#include "assets/Filename.h"

#include "core/StringHelpers.h"

namespace {

// Whether the path is already in normal form, so that it can be kept as it is.
bool IsNormal(const char* path)
{
    size_t length = StrLen(path);
    return !StrChr(path, '\\') && path[length - 1] != '/';
}

} // namespace

Filename::Filename(const char* path)
    : text(NormalizePath(path))
{ }

Filename::Filename(StringId path)
{
    const char* pathText = path.GetString();
    if (!pathText) {
        id = StringId(".");
    } else if (IsNormal(pathText)) {
        id = path;
    } else {
        char* normal = NormalizePath(pathText);
        id = StringId(normal);
        StrFree(normal);
    }
}

Filename::Filename(const Filename& other)
    : text(other.text ? StrDup(other.text) : nullptr)
    , id(other.id)
{ }

Filename& Filename::operator=(const Filename& other)
{
    if (this != &other) {
        StrFree(text);
        text = other.text ? StrDup(other.text) : nullptr;
        id = other.id;
    }
    return *this;
}

Filename::~Filename()
{
    StrFree(text);
}

char* Filename::NormalizePath(const char* path)
{
    if (!path || !*path)
        return StrDup(".");
    char* copy = StrDup(path);
    if (!copy || IsNormal(path))
        return copy;
    size_t length = 0;
    for (; copy[length]; ++length) {
        if (copy[length] == '\\')
            copy[length] = '/';
    }
    if (copy[length - 1] == '/')
        copy[length - 1] = 0;
    return copy;
}

StringId Filename::GetStringId()
{
    if (text) {
        id = StringId(text);
        StrFree(text);
        text = nullptr;
    }
    return id;
}

const char* Filename::GetString() const
{
    return text ? text : id.GetString();
}

bool Filename::operator==(const Filename& other) const
{
    if (!text && !other.text)
        return id == other.id;
    const char* mine = GetString();
    const char* theirs = other.GetString();
    return mine && theirs && StrICmp(mine, theirs) == 0;
}
