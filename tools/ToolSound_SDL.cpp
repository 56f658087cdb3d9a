#include "tools/ToolSound.h"

#include "platform/sdl/Platform_SDL_Sound.h"

const char* const ToolSound::kTechnologyNames[2] = {"an SDL audio device", "queued SDL audio devices"};
const char* const ToolSound::kFellBack = " (an SDL audio device could not be opened)";

Platform_Sound* ToolSound::Create(Platform_OS* os, int& technology)
{
    Platform_SDL_Sound* sound = new Platform_SDL_Sound(os);
    technology = sound->GetTechnologyIndex();
    return sound;
}
