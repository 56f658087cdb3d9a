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

const char* Filename::WhyNotArchivePath(const char* path, size_t length)
{
    if (length == 0)
        return "has no name";
    if (StrLen(path) != length)
        return "has a zero byte in its name";
    if (StrChr(path, '\\'))
        return "has a backslash in its name";
    if (path[0] == '/' || (length >= 2 && path[1] == ':'))
        return "is an absolute path";
    for (const char* part = path; *part;) {
        const char* end = StrChr(part, '/');
        const size_t partLength = end ? size_t(end - part) : StrLen(part);
        if (partLength == 2 && part[0] == '.' && part[1] == '.')
            return "leads out of the archive with \"..\"";
        part += partLength + (end ? 1 : 0);
    }
    return nullptr;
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
