#pragma once

#include "game/cManualRenderSprite.h"

// A sprite that only holds a place: it draws nothing, so RenderAt only moves it.
class cWindow : public cManualRenderSprite {
public:
    void RenderNow(Bitmap*) override { }
};
