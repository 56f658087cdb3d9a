#include "platform/win32/Platform_Win32_Sound_NoSound.h"

#include <new>

#include "platform/SilentSoundStream.h"

Platform_Sound_SoundStream* Platform_Win32_Sound_NoSound::CreateSoundStream(int channels, int frequency,
                                                                            int bitsPerSample, int bufferSize)
{
    return new (std::nothrow) SilentSoundStream(channels, frequency, bitsPerSample, bufferSize);
}
