#include "platform/sdl/Platform_SDL_Sound_Queue.h"

#include <SDL.h>

#include <new>

#include "core/Diagnostics.h"
#include "platform/sdl/Platform_SDL_Sound_SoundStream_Queue.h"

Platform_SDL_Sound_Queue::~Platform_SDL_Sound_Queue()
{
    for (Platform_SDL_Sound_SoundStream_Queue* stream : streams_)
        stream->Orphan();
}

bool Platform_SDL_Sound_Queue::Setup()
{
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        DebugText("No audio subsystem for queued sound\n");
        return false;
    }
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
    if (stream)
        streams_.push_back(stream);
    return stream;
}

void Platform_SDL_Sound_Queue::Remove(Platform_SDL_Sound_SoundStream_Queue* stream)
{
    for (size_t i = 0; i < streams_.size(); ++i) {
        if (streams_[i] == stream) {
            streams_[i] = streams_.back();
            streams_.pop_back();
            return;
        }
    }
}
