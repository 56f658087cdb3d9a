#include "platform/sdl/Platform_SDL_Sound.h"

#include <SDL.h>

#include <new>
#include <string>

#include "core/Diagnostics.h"
#include "platform/Platform.h"
#include "platform/Platform_OS.h"
#include "platform/sdl/Platform_SDL_Sound_Device.h"
#include "platform/sdl/Platform_SDL_Sound_NoSound.h"
#include "platform/sdl/Platform_SDL_Sound_Queue.h"

namespace {

constexpr int kDevice = 0;
constexpr int kQueue = 1;
constexpr int kNoSound = 2;
constexpr int kNoTechnology = 3;

Platform_SDL_Sound_Technology* CreateTechnology(int number)
{
    switch (number) {
    case kDevice: return new (std::nothrow) Platform_SDL_Sound_Device;
    case kQueue: return new (std::nothrow) Platform_SDL_Sound_Queue;
    default: return new (std::nothrow) Platform_SDL_Sound_NoSound;
    }
}

} // namespace

Platform_SDL_Sound::Platform_SDL_Sound(Platform_OS* os)
    : technologyIndex_(kNoTechnology)
    , audioStarted_(false)
{
    Platform::RegisterEventListener(this);
    audioStarted_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioStarted_)
        DebugText("SDL_InitSubSystem(SDL_INIT_AUDIO) failed: %s\n", SDL_GetError());
    SetTechnology(ReadOptions(os ? os->GetCommandLineString() : nullptr));
}

Platform_SDL_Sound::~Platform_SDL_Sound()
{
    technology_.reset();
    technologyIndex_ = kNoTechnology;
    Platform::UnregisterEventListener(this);
    if (audioStarted_)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Tokens are separated by spaces and compared without regard to case.
int Platform_SDL_Sound::ReadOptions(const char* commandLine)
{
    bool noSound = false;
    bool forceWmm = false;
    const std::string line(commandLine ? commandLine : "");
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        const std::string token = line.substr(start, end - start);
        start = end + 1;
        if (SDL_strcasecmp(token.c_str(), "-nosound") == 0)
            noSound = true;
        else if (SDL_strcasecmp(token.c_str(), "-forcewmm") == 0)
            forceWmm = true;
    }
    return noSound ? kNoSound : forceWmm ? kQueue : kDevice;
}

// Each failure writes the fall-back line and tries the next number, until
// one sets up or none is left.
void Platform_SDL_Sound::SetTechnology(int number)
{
    for (; number < kNoTechnology; ++number) {
        technologyIndex_ = number;
        technology_.reset(CreateTechnology(number));
        if (technology_ && technology_->Setup())
            return;
        DebugText("Method failed for technology %d, falling back on technology %d\n", number, number + 1);
        technology_.reset();
    }
    technologyIndex_ = kNoTechnology;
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
