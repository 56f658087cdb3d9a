#pragma once

#include <cstdint>

#include "core/StringId.h"
#include "render/BitmapStrip.h"

// The ResourceManager's record of one shared strip, which it owns with its
// frames. An entry made by a reference to a strip the manager did not load
// has no name, and so is never found by name.
struct BitmapStripEntry {
    StringId name;
    BitmapStrip* strip = nullptr;
    int32_t transformation = 0;
    int32_t refCount = 0;
};
