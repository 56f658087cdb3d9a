#pragma once

#include <string>

#include "game/cGameMode.h"

class cManualRenderSprite;

// The splash: the maker's logo, centred on black, fades in within a third
// of a second, stays, and fades out from the two-second mark; after three
// seconds, or at once on a left click, the conversation is asked for.
class cStartupMode : public cGameMode {
public:
    explicit cStartupMode(const std::string& dataFolder);
    ~cStartupMode() override;

    float GetFade() const { return fade; }
    float GetTime() const { return time; }

protected:
    void OnLoad() override;
    void OnUnload() override;
    void OnUpdate(float deltaTime) override;
    void OnRender(Bitmap* target) override;

private:
    std::string logoPath;
    cManualRenderSprite* logo = nullptr;
    float fade = 0; // the logo's visibility, 0 to 1
    float time = 0; // seconds since the mode was loaded
};
