/*
 * Plays a block of in-memory PCM through a stream borrowed from Audio, keeping a two-half ring
 * filled. Play borrows the stream, fills the whole ring and starts it at position 0. Update then
 * passes the stream's position to StreamRefill, which says which half to refill or when to stop.
 * Fill copies from readPosition through chunk one half at a time and pads with silence once a
 * non-looping source runs out. It reports how many bytes were real data, so the stop waits until
 * the last one has played.
 */
#include "audio/Sound.h"

#include <cstring>

#include "platform/Platform_Sound_SoundStream.h"

// A source that ends in part of a frame plays its whole frames: when it
// loops, every round starts on a frame.
Sound::Sound(const SoundSource& sound)
    : source(sound)
    , refill(Audio::kSoundStreamSize, FrameBytes())
{
    // A null source, a negative size or a frame size that is not positive (bitsPerSample below 8)
    // leaves size 0, so only silence is written. Otherwise the size is trimmed to whole frames:
    // 16-bit stereo (4-byte frames) of 1003 bytes keeps 1000.
    if (!source.data || source.size < 0 || FrameBytes() <= 0)
        source.size = 0;
    else
        source.size -= source.size % FrameBytes();
}

int Sound::FrameBytes() const
{
    return source.channels * (source.bitsPerSample / 8);
}

Sound::~Sound()
{
    Stop();
}

void Sound::Play()
{
    Stop();
    if (!Audio::Exists())
        return;
    stream = Audio::GetInstance()->LendStream(
        this, source.channels, source.frequency, source.bitsPerSample, refill.GetRingSize());
    if (!stream)
        return;
    stream->SetVolume(volume);
    readPosition = 0;
    // A fill of the whole ring resets StreamRefill's cursor tracking to 0, which matches the
    // SetPosition(0) that follows.
    Fill(refill.GetRingSize(), 0);
    stream->SetPosition(0);
    stream->Play();
}

void Sound::Stop()
{
    if (stream && Audio::Exists())
        Audio::GetInstance()->ReleaseStream(this);
    stream = nullptr;
}

void Sound::SetVolume(float gain)
{
    volume = gain;
    if (stream)
        stream->SetVolume(gain);
}

void Sound::Fill(int size, int offset)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(source.data);
    // Unsigned 8-bit samples are silent at 128.
    const uint8_t silence = source.bitsPerSample == 8 ? 0x80 : 0;
    int count = 0;
    bool endReached = false;
    const int half = refill.GetHalfSize();
    for (int at = 0; at < size; at += half) {
        const int piece = size - at < half ? size - at : half;
        int got = 0;
        while (got < piece && !endReached) {
            if (readPosition >= source.size) {
                // Without the size check, a looping empty source would spin here forever.
                if (!loop || source.size == 0) {
                    endReached = true;
                    break;
                }
                readPosition = 0;
            }
            const int take =
                source.size - readPosition < piece - got ? source.size - readPosition : piece - got;
            std::memcpy(chunk + got, bytes + readPosition, size_t(take));
            readPosition += take;
            got += take;
        }
        count += got;
        std::memset(chunk + got, silence, size_t(piece - got));
        stream->WriteData(offset + at, chunk, piece);
    }
    // Passing count lets StreamRefill locate the data end inside this fill: 300 data bytes at
    // offset 0 end at 300.
    refill.Filled(offset, size, count, endReached);
}

void Sound::Update()
{
    if (!stream)
        return;
    switch (refill.Next(stream->GetPosition())) {
    case StreamRefill::Action_Stop: Stop(); break;
    case StreamRefill::Action_FillFirstHalf: Fill(refill.GetHalfSize(), 0); break;
    case StreamRefill::Action_FillSecondHalf: Fill(refill.GetHalfSize(), refill.GetHalfSize()); break;
    case StreamRefill::Action_None: break;
    }
}
