#pragma once

#include <cstdint>

#include "core/StringId.h"

// Told when a sprite reports a click: the event and its parameter are what
// the clicked sprite's OnMouse chose.
class SpriteEventListener {
public:
    virtual ~SpriteEventListener() = default;
    virtual void OnSpriteEvent(StringId eventId, int32_t parameter) = 0;
};
