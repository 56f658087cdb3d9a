#pragma once

#include <vector>

#include "render/BlitKernels.h"

// The kernel paths this processor runs, for tests that draw on each in turn.
inline std::vector<BlitPath> AllBlitPaths()
{
    std::vector<BlitPath> paths;
    for (int path = 0; path < BlitPath_Count; ++path) {
        if (GetBlitKernelTable(BlitPath(path))) {
            paths.push_back(BlitPath(path));
        }
    }
    return paths;
}

// All but the scalar reference.
inline std::vector<BlitPath> FastBlitPaths()
{
    std::vector<BlitPath> paths = AllBlitPaths();
    paths.erase(paths.begin());
    return paths;
}

// Puts back the path that was in use when it was made.
class BlitPathScope {
public:
    BlitPathScope()
        : path(GetBlitPath())
    { }
    ~BlitPathScope() { SetBlitPath(path); }
    BlitPathScope(const BlitPathScope&) = delete;
    BlitPathScope& operator=(const BlitPathScope&) = delete;

private:
    BlitPath path;
};
