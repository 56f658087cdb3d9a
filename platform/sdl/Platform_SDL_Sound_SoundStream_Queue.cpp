#include "platform/sdl/Platform_SDL_Sound_SoundStream_Queue.h"

#include <algorithm>

#include "core/Diagnostics.h"
#include "platform/sdl/Platform_SDL_Sound_Queue.h"

namespace {

// What the device takes from the queue at a time, about 23 ms at 44100 Hz.
constexpr Uint16 kDeviceFrames = 1024;

} // namespace

Platform_SDL_Sound_SoundStream_Queue::Platform_SDL_Sound_SoundStream_Queue(
    Platform_SDL_Sound_Queue* technology, int channels, int frequency, int bitsPerSample, int bufferSize)
    : technology_(technology)
    , channels_(channels)
    , frequency_(frequency)
    , bits_(bitsPerSample)
    , bufferSize_(bufferSize)
{
    if (!ring_.Allocate(bufferSize)) {
        DebugText("Couldn't create sound buffer\n");
        return;
    }
    maxBlocksInFlight_ = std::clamp(bufferSize / 2 / kBlockSize, 1, kMaxBlocksInFlight);

    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = frequency;
    wanted.format = bitsPerSample == 8 ? AUDIO_U8 : bitsPerSample == 16 ? AUDIO_S16LSB : 0;
    wanted.channels = Uint8(channels > 0 && channels < 256 ? channels : 0);
    wanted.samples = kDeviceFrames;
    if (wanted.format != 0 && wanted.channels != 0 && frequency > 0)
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!device_) {
        DebugText("Couldn't open wave device\n");
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

Platform_SDL_Sound_SoundStream_Queue::~Platform_SDL_Sound_SoundStream_Queue()
{
    Stop();
    CloseDevice();
    if (technology_)
        technology_->Remove(this);
}

void Platform_SDL_Sound_SoundStream_Queue::CloseDevice()
{
    if (device_)
        SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void Platform_SDL_Sound_SoundStream_Queue::Orphan()
{
    CloseDevice();
    technology_ = nullptr;
}

void Platform_SDL_Sound_SoundStream_Queue::SubmitBlock()
{
    uint8_t block[kBlockSize];
    ring_.CopyOut(readPosition_, block, kBlockSize);
    if (device_)
        SDL_QueueAudio(device_, block, kBlockSize);
    readPosition_ = int((int64_t(readPosition_) + kBlockSize) % bufferSize_);
}

void Platform_SDL_Sound_SoundStream_Queue::Play()
{
    if (playing_ || !ring_.IsAllocated())
        return;
    for (int i = 0; i < maxBlocksInFlight_; ++i)
        SubmitBlock();
    playing_ = true;
}

// The blocks are copies, so unlike wave headers there is nothing to wait for.
void Platform_SDL_Sound_SoundStream_Queue::Stop()
{
    playing_ = false;
}

void Platform_SDL_Sound_SoundStream_Queue::Update()
{
    if (!playing_ || !device_)
        return;
    const Uint32 queued = SDL_GetQueuedAudioSize(device_);
    if (queued == 0) {
        // Every block has been played: not fed in time.
        Stop();
        Play();
        return;
    }
    const Uint32 inFlight = (queued + kBlockSize - 1) / kBlockSize;
    if (inFlight < Uint32(maxBlocksInFlight_))
        SubmitBlock();
}

void Platform_SDL_Sound_SoundStream_Queue::SetPosition(int offset)
{
    if (ring_.IsAllocated() && offset >= 0 && offset < bufferSize_)
        readPosition_ = offset;
}

void Platform_SDL_Sound_SoundStream_Queue::ClearData(int, int)
{
    ring_.ClearAll();
}

void Platform_SDL_Sound_SoundStream_Queue::WriteData(int offset, const void* data, int size)
{
    ring_.Write(offset, data, size);
}
