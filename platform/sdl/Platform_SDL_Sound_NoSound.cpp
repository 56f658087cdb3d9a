/*
 * Hands out silent streams of the requested format, or null when allocation fails.
 */
#include "platform/sdl/Platform_SDL_Sound_NoSound.h"

#include <new>

#include "platform/sdl/Platform_SDL_Sound_SoundStream_NoSound.h"

Platform_Sound_SoundStream* Platform_SDL_Sound_NoSound::CreateSoundStream(int channels, int frequency,
                                                                          int bitsPerSample, int bufferSize)
{
    return new (std::nothrow)
        Platform_SDL_Sound_SoundStream_NoSound(channels, frequency, bitsPerSample, bufferSize);
}
