#include "platform/posix/Platform_Posix_FileSystem_Path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "core/StringHelpers.h"

namespace {

enum class Match { None, One, Several };

bool EntryExists(const std::string& path)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0;
}

// The one entry of the directory whose name equals the component without
// regard to case; several such entries are ambiguous and match nothing.
Match FindEntry(const std::string& directory, const std::string& component, std::string* name)
{
    DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
    if (!listing)
        return Match::None;
    int matches = 0;
    while (const dirent* entry = readdir(listing)) {
        if (StrICmp(entry->d_name, component.c_str()) == 0) {
            if (++matches == 1)
                *name = entry->d_name;
        }
    }
    closedir(listing);
    if (matches > 1)
        return Match::Several;
    return matches == 1 ? Match::One : Match::None;
}

std::string Join(const std::string& directory, const std::string& name)
{
    if (directory.empty())
        return name;
    if (directory.back() == '/')
        return directory + name;
    return directory + "/" + name;
}

} // namespace

Platform_Posix_FileSystem_Path::Platform_Posix_FileSystem_Path(const char* path)
{
    if (!path || !*path)
        return;
    text = path;
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    if (EntryExists(text)) {
        result = Found;
        return;
    }
    Resolve();
}

void Platform_Posix_FileSystem_Path::Resolve()
{
    std::vector<std::string> components;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('/', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            components.push_back(text.substr(start, end - start));
        start = end + 1;
    }

    std::string resolved = text[0] == '/' ? "/" : "";
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        std::string asWritten = Join(resolved, component);
        if (EntryExists(asWritten)) {
            resolved = asWritten;
            continue;
        }
        std::string name;
        Match match = FindEntry(resolved, component, &name);
        if (match == Match::One) {
            resolved = Join(resolved, name);
            continue;
        }
        bool last = i + 1 == components.size();
        if (match == Match::None && last && EntryExists(resolved.empty() ? "." : resolved)) {
            text = asWritten;
            result = Missing;
        }
        return;
    }
    text = resolved;
    result = Found;
}
