#include "tools/ToolSound.h"

#include "platform/win32/Platform_Win32_Sound.h"

const char* const ToolSound::kTechnologyNames[2] = {"DirectSound", "waveOut"};
const char* const ToolSound::kFellBack = " (DirectSound could not be started)";

Platform_Sound* ToolSound::Create(Platform_OS* os, int& technology)
{
    // No window: DirectSound cooperates with the desktop's.
    Platform_Win32_Sound* sound = new Platform_Win32_Sound(os, nullptr);
    technology = sound->GetTechnologyIndex();
    return sound;
}
