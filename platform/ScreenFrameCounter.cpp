#include "platform/ScreenFrameCounter.h"

#include <cstdio>

#include "platform/Platform.h"
#include "platform/Platform_Time.h"
#include "platform/ScreenDebugFont.h"

namespace {

// The counter's colour tells which technology shows the picture: white,
// magenta, cyan.
const uint16_t kCounterColors[] = {0xFFFF, 0xF81F, 0x07FF};
const uint16_t kCounterShadow = 0x0000;

} // namespace

void ScreenFrameCounter::Draw(uint16_t* colorData, int width, int height, int technology)
{
    Platform_Time* time = Platform::GetPlatform_Time();
    if (!time || technology < 0 || technology >= static_cast<int>(sizeof(kCounterColors) / sizeof(uint16_t)))
        return;
    if (!started_) {
        previousTime_ = time->GetTime();
        started_ = true;
    }
    float now = time->GetTime();
    ++frames_;
    accumulator_ += now - previousTime_;
    if (accumulator_ >= 1.0f) {
        accumulator_ -= 1.0f;
        shown_ = frames_;
        frames_ = 0;
    }
    previousTime_ = now;

    char text[20];
    std::snprintf(text, sizeof(text), "%02d", shown_);
    ScreenDebugFont::DrawText(colorData, width, height, 6, 6, text, kCounterShadow);
    ScreenDebugFont::DrawText(colorData, width, height, 5, 5, text, kCounterColors[technology]);
}
