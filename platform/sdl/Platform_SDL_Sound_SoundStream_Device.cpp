/*
 * A stream that holds its sound in a byte ring and is mixed by the device technology's callback.
 * Construction checks the format, allocates the ring, works out the frame size and rate step, and
 * joins the mix. The calls that change the ring, cursor, gain or playing flag take the device
 * lock. MixInto, run from the callback, reads the frame at a 32.32 fixed-point cursor and
 * interpolates towards the next one, applies the gain, adds to the mix and advances by the step.
 */
#include "platform/sdl/Platform_SDL_Sound_SoundStream_Device.h"

#include "core/Diagnostics.h"
#include "platform/sdl/Platform_SDL_Sound_Device.h"

namespace {

constexpr int kMinFrequency = 100;
constexpr int kMaxFrequency = 200000;
constexpr int kMaxChannels = 8;
constexpr int kMaxBufferSize = 0x0FFFFFFF;
constexpr float kSilentVolume = 0.0001f;

bool FormatAllowed(int channels, int frequency, int bits, int size)
{
    // The size must hold at least one frame, so frameCount_ is at least 1 and frameBytes_ is never
    // 0 for the divisions that follow.
    return channels >= 1 && channels <= kMaxChannels && frequency >= kMinFrequency &&
        frequency <= kMaxFrequency && (bits == 8 || bits == 16) && size >= channels * bits / 8 &&
        size <= kMaxBufferSize;
}

} // namespace

Platform_SDL_Sound_SoundStream_Device::Platform_SDL_Sound_SoundStream_Device(
    Platform_SDL_Sound_Device* technology, int channels, int frequency, int bitsPerSample, int bufferSize)
    : technology_(technology)
    , channels_(channels)
    , frequency_(frequency)
    , bits_(bitsPerSample)
    , bufferSize_(bufferSize)
{
    if (!FormatAllowed(channels, frequency, bitsPerSample, bufferSize) || !ring_.Allocate(bufferSize)) {
        DebugText("Couldn't create sound buffer\n");
        // With no technology the stream is never attached, and Lock, Unlock and the destructor do
        // nothing.
        technology_ = nullptr;
        return;
    }
    frameBytes_ = channels * bitsPerSample / 8;
    frameCount_ = bufferSize / frameBytes_;
    // Stream frames per output frame in 32.32: 22050 Hz gives 0x80000000, half a frame per output
    // frame.
    step_ = (uint64_t(frequency) << 32) / Platform_SDL_Sound_Device::kOutputFrequency;
    technology_->Attach(this);
}

Platform_SDL_Sound_SoundStream_Device::~Platform_SDL_Sound_SoundStream_Device()
{
    if (technology_)
        technology_->Detach(this);
}

void Platform_SDL_Sound_SoundStream_Device::Lock()
{
    if (technology_)
        technology_->Lock();
}

void Platform_SDL_Sound_SoundStream_Device::Unlock()
{
    if (technology_)
        technology_->Unlock();
}

void Platform_SDL_Sound_SoundStream_Device::Play()
{
    if (!ring_.IsAllocated())
        return;
    Lock();
    playing_ = true;
    Unlock();
}

void Platform_SDL_Sound_SoundStream_Device::Stop()
{
    Lock();
    playing_ = false;
    Unlock();
}

int Platform_SDL_Sound_SoundStream_Device::GetPosition()
{
    Lock();
    // The byte offset of the whole frame under the cursor; the fraction is dropped.
    const int position = int(cursor_ >> 32) * frameBytes_;
    Unlock();
    return position;
}

// An offset outside the ring is refused, as SetCurrentPosition refuses it.
void Platform_SDL_Sound_SoundStream_Device::SetPosition(int offset)
{
    if (!ring_.IsAllocated() || offset < 0 || offset >= bufferSize_)
        return;
    Lock();
    // An offset inside a frame snaps down to that frame's start, and the fraction is reset to 0.
    cursor_ = uint64_t(offset / frameBytes_) << 32;
    Unlock();
}

void Platform_SDL_Sound_SoundStream_Device::SetVolume(float volume)
{
    volume_ = volume;
    // A 16.16 gain: 1 or more is 65536, 0.5 is 32768, and anything below 0.0001, negatives
    // included, is 0.
    int32_t gain = 0;
    if (volume >= 1.0f)
        gain = 65536;
    else if (volume >= kSilentVolume)
        gain = int32_t(volume * 65536.0f);
    Lock();
    gain_ = gain;
    Unlock();
}

void Platform_SDL_Sound_SoundStream_Device::ClearData(int offset, int size)
{
    Lock();
    ring_.Clear(offset, size);
    Unlock();
}

void Platform_SDL_Sound_SoundStream_Device::WriteData(int offset, const void* data, int size)
{
    Lock();
    ring_.Write(offset, data, size);
    Unlock();
}

void Platform_SDL_Sound_SoundStream_Device::ReadFrame(int frame, int32_t& left, int32_t& right) const
{
    const uint8_t* bytes = ring_.GetBytes() + size_t(frame) * size_t(frameBytes_);
    if (bits_ == 16) {
        // Little-endian signed samples, whatever the machine.
        left = int16_t(uint16_t(bytes[0] | bytes[1] << 8));
        right = channels_ > 1 ? int16_t(uint16_t(bytes[2] | bytes[3] << 8)) : left;
    } else {
        // Unsigned 8-bit: 128 is silence; one step is 256 of 16-bit.
        left = (int32_t(bytes[0]) - 128) * 256;
        right = channels_ > 1 ? (int32_t(bytes[1]) - 128) * 256 : left;
    }
}

void Platform_SDL_Sound_SoundStream_Device::MixInto(int32_t* mix, int frames)
{
    // A stream that failed to set up has frameCount_ 0 and is skipped.
    if (!playing_ || frameCount_ == 0)
        return;
    // The ring length in the cursor's units, so the cursor can be compared with it directly.
    const uint64_t ringLength = uint64_t(frameCount_) << 32;
    for (int i = 0; i < frames; ++i) {
        const int frame = int(cursor_ >> 32);
        const uint32_t fraction = uint32_t(cursor_);
        int32_t left, right;
        ReadFrame(frame, left, right);
        if (fraction != 0) {
            // Linear interpolation towards the next frame, which wraps.
            int32_t nextLeft, nextRight;
            ReadFrame(frame + 1 == frameCount_ ? 0 : frame + 1, nextLeft, nextRight);
            // Moves fraction / 2^32 of the way towards the next frame: a fraction of 0x80000000
            // lands halfway.
            left += int32_t((int64_t(nextLeft - left) * fraction) >> 32);
            right += int32_t((int64_t(nextRight - right) * fraction) >> 32);
        }
        // Fits in 32 bits: a sample is at most 32768 in size, the gain 65536.
        mix[2 * i] += (left * gain_) >> 16;
        mix[2 * i + 1] += (right * gain_) >> 16;
        cursor_ += step_;
        // A modulo rather than a subtraction, so a step longer than the whole ring still lands
        // inside it.
        if (cursor_ >= ringLength)
            cursor_ %= ringLength;
    }
}
