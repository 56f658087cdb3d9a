#include "platform/sdl/Platform_SDL_Sound_Device.h"

#include <algorithm>
#include <new>

#include "core/Diagnostics.h"
#include "platform/sdl/Platform_SDL_Sound_SoundStream_Device.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/Platform_Web_Page.h"
#endif

namespace {

// 1024 frames, about 23 ms: the play cursor moves in these steps.
constexpr Uint16 kDeviceFrames = 1024;

} // namespace

Platform_SDL_Sound_Device::~Platform_SDL_Sound_Device()
{
    // Closing waits for a running callback; after it none comes again.
    if (device_)
        SDL_CloseAudioDevice(device_);
    for (Platform_SDL_Sound_SoundStream_Device* stream : streams_)
        stream->Orphan();
}

bool Platform_SDL_Sound_Device::Setup()
{
#ifdef __EMSCRIPTEN__
    // A page may make sound only after a key press or a click: the device
    // opens at the first frame after one, and the streams play from then.
    if (!Platform_Web_Page::HasUserActivation()) {
        waitingForPage_ = true;
        return true;
    }
#endif
    return Open();
}

void Platform_SDL_Sound_Device::Update()
{
#ifdef __EMSCRIPTEN__
    if (waitingForPage_ && Platform_Web_Page::HasUserActivation()) {
        waitingForPage_ = false;
        Open();
    }
#endif
}

bool Platform_SDL_Sound_Device::Open()
{
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = kOutputFrequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = kOutputChannels;
    wanted.samples = kDeviceFrames;
    wanted.callback = Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained;
    // No changes allowed: SDL converts to whatever the hardware takes, so
    // the callback always fills this format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!device_) {
        DebugText("Couldn't open audio device: %s\n", SDL_GetError());
        return false;
    }
    mix_.assign(size_t(obtained.samples) * kOutputChannels, 0);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

Platform_Sound_SoundStream* Platform_SDL_Sound_Device::CreateSoundStream(int channels, int frequency,
                                                                         int bitsPerSample, int bufferSize)
{
    return new (std::nothrow)
        Platform_SDL_Sound_SoundStream_Device(this, channels, frequency, bitsPerSample, bufferSize);
}

void Platform_SDL_Sound_Device::Attach(Platform_SDL_Sound_SoundStream_Device* stream)
{
    Lock();
    streams_.push_back(stream);
    Unlock();
}

void Platform_SDL_Sound_Device::Detach(Platform_SDL_Sound_SoundStream_Device* stream)
{
    Lock();
    streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
    Unlock();
}

void Platform_SDL_Sound_Device::Lock()
{
    if (device_)
        SDL_LockAudioDevice(device_);
}

void Platform_SDL_Sound_Device::Unlock()
{
    if (device_)
        SDL_UnlockAudioDevice(device_);
}

void SDLCALL Platform_SDL_Sound_Device::Callback(void* technology, Uint8* output, int length)
{
    const int frames = length / int(kOutputChannels * sizeof(int16_t));
    static_cast<Platform_SDL_Sound_Device*>(technology)->Mix(reinterpret_cast<int16_t*>(output), frames);
}

// Runs on SDL's audio thread, with the device locked.
void Platform_SDL_Sound_Device::Mix(int16_t* output, int frames)
{
    const int samples = std::min(frames * kOutputChannels, int(mix_.size()));
    std::fill(mix_.begin(), mix_.begin() + samples, 0);
    for (Platform_SDL_Sound_SoundStream_Device* stream : streams_)
        stream->MixInto(mix_.data(), samples / kOutputChannels);
    for (int i = 0; i < samples; ++i)
        output[i] = int16_t(std::clamp(mix_[size_t(i)], int32_t(-32768), int32_t(32767)));
    for (int i = samples; i < frames * kOutputChannels; ++i)
        output[i] = 0;
}
