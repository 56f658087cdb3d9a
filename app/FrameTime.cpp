#include "app/FrameTime.h"

#include "platform/Platform.h"
#include "platform/Platform_Time.h"

float FrameTime::Update()
{
    Platform_Time* time = Platform::GetPlatform_Time();
    if (!started && time) {
        lastTime = time->GetTime();
        started = true;
    }
    ++frameCount;
    float now = time ? time->GetTime() : 0.0f;
    deltaTime = now - lastTime;
    lastTime = now;
    if (deltaTime > 0.1f || deltaTime <= 0)
        deltaTime = 1.0f / 60.0f;
    return deltaTime;
}
