/*
 * Plays YM chip music through a YmPlayer, as mono 16-bit PCM at 44100 Hz. Test picks LHA archives
 * or raw "YM3!" dumps by their first seven bytes. Create reads the whole asset into a looping,
 * unpaused player. The other methods turn the player's frame counts and millisecond seeks into
 * byte positions of that PCM.
 */
#include "audio/AudioFormat_YM.h"

#include <climits>
#include <cstring>
#include <new>

#include "audio/LhaArchive.h"
#include "audio/YmPlayer.h"
#include "core/Diagnostics.h"

namespace {

// Mono 16-bit at 44100 Hz: two bytes per sample, 88200 bytes a second.
constexpr int kBytesPerSecond = 44100 * 2;
constexpr int kChunkSamples = 1024;

} // namespace

bool AudioFormat_YM::Test(Asset& asset)
{
    uint8_t head[7];
    if (!ReadHead(asset, head, 7))
        return false;
    // An archive is taken when the player can unpack its method.
    return LhaArchive::IsReadableMethod(head, sizeof(head)) || std::memcmp(head, "YM3!", 4) == 0;
}

AudioFormat* AudioFormat_YM::Create(Asset& asset)
{
    int size = 0;
    std::unique_ptr<uint8_t[]> bytes = ReadWholeAsset(asset, size);
    std::unique_ptr<YmPlayer> player(new (std::nothrow) YmPlayer);
    // A failed load leaves the player null. The decoder is still returned, reports size 0 and
    // delivers nothing.
    if (player && !player->Load(bytes.get(), size_t(size))) {
        DebugText("YM file could not be loaded: %s\n", player->GetError().c_str());
        player.reset();
    }
    if (player) {
        player->SetLoop(true);
        player->SetPause(false);
    }
    return new (std::nothrow) AudioFormat_YM(std::move(player));
}

AudioFormat_YM::AudioFormat_YM(std::unique_ptr<YmPlayer> loaded)
    : player(std::move(loaded))
{ }

AudioFormat_YM::~AudioFormat_YM() = default;

// Frames become milliseconds, then whole samples, in 64 bits.
int AudioFormat_YM::FramesToBytes(int frames) const
{
    const int rate = player ? player->GetFrameRate() : 0;
    if (frames <= 0 || rate <= 0)
        return 0;
    // For example, 100 frames at 50 a second are 2000 ms, 88200 samples, 176400 bytes. The cap of
    // INT_MAX - 1 keeps the count even, so it is always whole samples.
    const int64_t milliseconds = int64_t(frames) * 1000 / rate;
    const int64_t bytes = milliseconds * (kBytesPerSecond / 2) / 1000 * 2;
    return bytes > INT_MAX - 1 ? INT_MAX - 1 : int(bytes);
}

int AudioFormat_YM::GetSize()
{
    return player ? FramesToBytes(player->GetFrameCount()) : 0;
}

int AudioFormat_YM::GetPosition()
{
    return player && player->IsLoaded() ? FramesToBytes(player->GetCurrentFrame()) : 0;
}

void AudioFormat_YM::SetPosition(int position)
{
    // Bytes become milliseconds, so 176400 bytes is 2000 ms. A negative position reaches the
    // player as a negative time.
    if (player)
        player->Seek(int64_t(position) * 1000 / kBytesPerSecond);
}

int AudioFormat_YM::CopySoundChunk(void* buffer, int size)
{
    if (!player || !buffer || size <= 0)
        return 0;
    // Made in whole samples, then written byte by byte: the buffer need not
    // be aligned, and the bytes are little-endian whatever the machine.
    uint8_t* out = static_cast<uint8_t*>(buffer);
    int16_t samples[kChunkSamples];
    // An odd size leaves one byte past the last whole sample, which is set to zero below.
    for (int left = size / 2; left > 0;) {
        const int count = left < kChunkSamples ? left : kChunkSamples;
        player->Compute(samples, count);
        for (int i = 0; i < count; ++i) {
            *out++ = uint8_t(uint16_t(samples[i]));
            *out++ = uint8_t(uint16_t(samples[i]) >> 8);
        }
        left -= count;
    }
    if (size & 1)
        *out = 0;
    return player->IsEndOfSong() ? size - 1 : size;
}
