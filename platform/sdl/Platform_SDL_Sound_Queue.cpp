/*
 * Keeps the streams that each own a queued SDL device. Setup only proves that a device can be
 * opened. Each stream made is listed, Update passes the frame on to every listed stream, and
 * Remove takes a stream out again.
 */
#include "platform/sdl/Platform_SDL_Sound_Queue.h"

#include <SDL.h>

#include <new>

#include "core/Diagnostics.h"
#include "platform/sdl/Platform_SDL_Sound_SoundStream_Queue.h"

Platform_SDL_Sound_Queue::~Platform_SDL_Sound_Queue()
{
    // Each stream still alive is told through Orphan before the technology goes.
    for (Platform_SDL_Sound_SoundStream_Queue* stream : streams_)
        stream->Orphan();
}

// A device of the streams' usual format is opened and closed again: when
// none opens, no stream would play, and silence is the honest fall-back.
bool Platform_SDL_Sound_Queue::Setup()
{
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        DebugText("No audio subsystem for queued sound\n");
        return false;
    }
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = 44100;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    wanted.samples = 1024;
    // The probe asks for the streams' usual format and passes a null obtained spec, so SDL
    // converts to the hardware's format; the device is closed at once.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!device) {
        DebugText("Couldn't open audio device: %s\n", SDL_GetError());
        return false;
    }
    SDL_CloseAudioDevice(device);
    return true;
}

void Platform_SDL_Sound_Queue::Update()
{
    for (Platform_SDL_Sound_SoundStream_Queue* stream : streams_)
        stream->Update();
}

Platform_Sound_SoundStream* Platform_SDL_Sound_Queue::CreateSoundStream(int channels, int frequency,
                                                                        int bitsPerSample, int bufferSize)
{
    Platform_SDL_Sound_SoundStream_Queue* stream = new (std::nothrow)
        Platform_SDL_Sound_SoundStream_Queue(this, channels, frequency, bitsPerSample, bufferSize);
    // A failed allocation returns null and is not listed.
    if (stream)
        streams_.push_back(stream);
    return stream;
}

void Platform_SDL_Sound_Queue::Remove(Platform_SDL_Sound_SoundStream_Queue* stream)
{
    for (size_t i = 0; i < streams_.size(); ++i) {
        if (streams_[i] == stream) {
            // The last entry fills the gap, so removal takes constant time. A stream not in the
            // list leaves it unchanged.
            streams_[i] = streams_.back();
            streams_.pop_back();
            return;
        }
    }
}
