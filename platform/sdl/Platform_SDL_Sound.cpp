/*
 * Starts SDL's audio subsystem and keeps one output technology for the sound service. The
 * constructor registers for frame events, starts audio, and lets SoundTechnologyChain try
 * technologies from the number the command line gives, building each one through CreateTechnology.
 * Stream creation and each frame's update are then passed to the technology it kept, if there is
 * one.
 */
#include "platform/sdl/Platform_SDL_Sound.h"

#include <SDL.h>

#include <new>

#include "core/Diagnostics.h"
#include "platform/Platform.h"
#include "platform/Platform_OS.h"
#include "platform/SoundTechnologyChain.h"
#include "platform/sdl/Platform_SDL_Sound_Device.h"
#include "platform/sdl/Platform_SDL_Sound_NoSound.h"
#include "platform/sdl/Platform_SDL_Sound_Queue.h"

namespace {

Platform_SDL_Sound_Technology* CreateTechnology(int number)
{
    switch (number) {
    case SoundTechnologyChain::kFirst: return new (std::nothrow) Platform_SDL_Sound_Device;
    case SoundTechnologyChain::kBlocks: return new (std::nothrow) Platform_SDL_Sound_Queue;
    // Any number other than kFirst and kBlocks gives the silent technology.
    default: return new (std::nothrow) Platform_SDL_Sound_NoSound;
    }
}

} // namespace

Platform_SDL_Sound::Platform_SDL_Sound(Platform_OS* os)
    : technologyIndex_(SoundTechnologyChain::kNone)
    , audioStarted_(false)
{
    Platform::RegisterEventListener(this);
    // The chain runs even when audio fails to start; each technology's Setup decides whether it
    // can work, and Queue's refuses without the subsystem.
    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioStarted_)
        DebugText("SDL_InitSubSystem(SDL_INIT_AUDIO) failed: %s\n", SDL_GetError());
    technologyIndex_ = SoundTechnologyChain::SetUp(
        SoundTechnologyChain::FirstFromCommandLine(os ? os->GetCommandLineString() : nullptr),
        technology_,
        CreateTechnology);
}

Platform_SDL_Sound::~Platform_SDL_Sound()
{
    // The technology and its devices go before the listener is dropped and the subsystem is quit.
    technology_.reset();
    technologyIndex_ = SoundTechnologyChain::kNone;
    Platform::UnregisterEventListener(this);
    if (audioStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Platform_Sound_SoundStream* Platform_SDL_Sound::CreateSoundStream(int channels, int frequency,
                                                                  int bitsPerSample, int bufferSize)
{
    if (!technology_)
        return nullptr;
    return technology_->CreateSoundStream(channels, frequency, bitsPerSample, bufferSize);
}

void Platform_SDL_Sound::OnOsYield()
{
    if (technology_)
        technology_->Update();
}
