/*
 * The stream opens its own SDL audio device in the stream's format and keeps the sound in a
 * SoundBlockFeed; WriteData, ClearData and SetPosition only touch the feed, while Play, Update and
 * SubmitBlock copy fixed-size blocks from the feed into the device's queue. Update, called once
 * per frame, counts the blocks still queued and lets the feed choose among handing over one more,
 * restarting or waiting. The technology pointer lets the destructor remove the stream from it.
 * Orphan closes the device and drops that pointer, and after that blocks are still taken from the
 * feed but never queued.
 */
#include "platform/sdl/Platform_SDL_Sound_SoundStream_Queue.h"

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
    // When the ring can't be allocated, no device is opened, and Play returns at once because the
    // feed is not allocated.
    if (!feed_.Allocate(bufferSize)) {
        DebugText("Couldn't create sound buffer\n");
        return;
    }

    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = frequency;
    // Only 8-bit unsigned and 16-bit little-endian signed samples are mapped; any other depth
    // leaves the format at 0.
    wanted.format = bitsPerSample == 8 ? AUDIO_U8 : bitsPerSample == 16 ? AUDIO_S16LSB : 0;
    wanted.channels = Uint8(channels > 0 && channels < 256 ? channels : 0);
    wanted.samples = kDeviceFrames;
    // A zero format, a channel count outside 1 to 255 or a rate of 0 or less skips the open, so
    // device_ stays 0 and the error below is written; with no obtained spec, SDL converts from
    // this format itself.
    if (wanted.format != 0 && wanted.channels != 0 && frequency > 0)
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!device_) {
        DebugText("Couldn't open wave device\n");
        return;
    }
    // SDL opens a device paused; unpausing here means blocks play as soon as Play queues them, and
    // until then the device plays silence.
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
    // Zeroing the id makes a second call, from Orphan and then the destructor, do nothing, and
    // makes SubmitBlock and Update leave the device alone.
    device_ = 0;
}

void Platform_SDL_Sound_SoundStream_Queue::Orphan()
{
    CloseDevice();
    technology_ = nullptr;
}

void Platform_SDL_Sound_SoundStream_Queue::SubmitBlock()
{
    // SDL_QueueAudio copies the bytes, so the block can live on the stack.
    uint8_t block[SoundBlockFeed::kBlockSize];
    feed_.TakeBlock(block);
    if (device_)
        SDL_QueueAudio(device_, block, SoundBlockFeed::kBlockSize);
}

void Platform_SDL_Sound_SoundStream_Queue::Play()
{
    if (playing_ || !feed_.IsAllocated())
        return;
    for (int i = 0; i < feed_.GetMaxBlocksInFlight(); ++i)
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
    // Rounds up so a partly played block still counts: 1.2 blocks' worth of queued bytes gives 2
    // in flight, and an empty queue gives 0.
    const int inFlight = int((queued + SoundBlockFeed::kBlockSize - 1) / SoundBlockFeed::kBlockSize);
    switch (feed_.Next(inFlight)) {
    // Stop clears playing_ first, otherwise Play would return at its guard instead of queueing the
    // first blocks again.
    case SoundBlockFeed::Step_Restart:
        Stop();
        Play();
        break;
    case SoundBlockFeed::Step_HandOverOne: SubmitBlock(); break;
    case SoundBlockFeed::Step_None: break;
    }
}

void Platform_SDL_Sound_SoundStream_Queue::SetPosition(int offset)
{
    feed_.SetReadPosition(offset);
}

void Platform_SDL_Sound_SoundStream_Queue::ClearData(int, int)
{
    feed_.GetRing().ClearAll();
}

void Platform_SDL_Sound_SoundStream_Queue::WriteData(int offset, const void* data, int size)
{
    feed_.GetRing().Write(offset, data, size);
}
