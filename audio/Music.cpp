#include "audio/Music.h"

#include <climits>
#include <cstring>

#include "audio/Audio.h"
#include "audio/AudioFormat.h"
#include "platform/Platform.h"
#include "platform/Platform_Sound.h"
#include "platform/Platform_Sound_SoundStream.h"

Music::Music(Asset& asset)
    : format(AudioFormat::Create(asset))
    , refill(Audio::kMusicStreamSize, FrameBytes())
{
    if (!format)
        return;
    // A decoder that could not read its file has no PCM to make a stream for,
    // nor one whose frame is larger than half the ring.
    Platform_Sound* sound = Platform::GetPlatform_Sound();
    if (sound && FrameBytes() > 0 && refill.GetRingSize() > 0) {
        stream.reset(sound->CreateSoundStream(
            format->GetChannels(), format->GetFrequency(), format->GetBitsPerSample(), refill.GetRingSize()));
    }
    Audio* audio = Audio::GetInstance();
    buffer = audio->GetDecodeBuffer();
    audio->RegisterMusic(this);
}

Music::~Music()
{
    if (!format)
        return;
    format.reset();
    if (Audio::Exists())
        Audio::GetInstance()->UnregisterMusic(this);
    stream.reset();
}

int Music::FrameBytes()
{
    return format ? format->GetBitsPerSample() / 8 * format->GetChannels() : 0;
}

int64_t Music::BytesPerSecond()
{
    return format ? int64_t(FrameBytes()) * format->GetFrequency() : 0;
}

int Music::SecondsToBytes(float seconds)
{
    const int frameBytes = FrameBytes();
    if (frameBytes <= 0)
        return 0;
    const double frames = double(seconds) * double(BytesPerSecond()) / frameBytes;
    const int most = INT_MAX / frameBytes;
    return frames <= 0 ? 0 : frames >= most ? most * frameBytes : int(frames) * frameBytes;
}

float Music::BytesToSeconds(int64_t bytes)
{
    const int64_t perSecond = BytesPerSecond();
    return perSecond > 0 ? float(double(bytes) / double(perSecond)) : 0.0f;
}

float Music::GetLength()
{
    return format ? BytesToSeconds(format->GetSize()) : 0.0f;
}

// A looping piece that ends mid-fill starts again at once; one that gives
// nothing even right after starting again has nothing to give, and is
// treated as ended rather than read for ever. Only whole frames of what the
// decoder gives are kept, so that after a start again, and in the stream,
// every frame stays in its place.
void Music::Fill(int size, int offset)
{
    fillFormatPosition = format->GetPosition();
    const int frameBytes = FrameBytes();
    bool endReached = false;
    int count = 0;
    if (!buffer) {
        endReached = true;
    } else if (loop) {
        bool rewound = false;
        while (count < size) {
            const int got = format->CopySoundChunk(buffer + count, size - count);
            if (got > 0)
                count += got / frameBytes * frameBytes;
            if (count >= size)
                break;
            if (got <= 0 && rewound) {
                endReached = true;
                break;
            }
            format->SetPosition(0);
            rewound = true;
        }
    } else {
        const int got = format->CopySoundChunk(buffer, size);
        count = got > 0 ? got / frameBytes * frameBytes : 0;
        endReached = count < size;
    }
    refill.Filled(offset, size, count, endReached);
    if (count > 0)
        stream->WriteData(offset, buffer, count);
    if (endReached) {
        static const uint8_t kSilence[Audio::kMusicHalfSize] = {};
        for (int at = count; at < size; at += Audio::kMusicHalfSize) {
            const int part = size - at < Audio::kMusicHalfSize ? size - at : Audio::kMusicHalfSize;
            stream->WriteData(offset + at, kSilence, part);
        }
    }
}

void Music::Play()
{
    if (!format || !stream)
        return;
    if (playing) {
        stream->Stop();
        position = 0.0f;
        playing = false;
    }
    format->SetPosition(SecondsToBytes(position));
    Fill(refill.GetRingSize(), 0);
    stream->SetPosition(0);
    stream->Play();
    playing = true;
}

void Music::Pause()
{
    if (!format || !playing)
        return;
    position = GetPosition();
    stream->Stop();
    playing = false;
}

void Music::Stop()
{
    if (!format)
        return;
    if (playing) {
        stream->Stop();
        playing = false;
    }
    position = 0.0f;
}

// The stream's cursor lies either in the range the last fill wrote, which
// began at the decoder's position fillFormatPosition, or just before it, in
// what the fill before wrote. A looping piece wraps at its size.
float Music::GetPosition()
{
    if (!format)
        return 0.0f;
    if (!playing)
        return position;
    const int cursor = stream->GetPosition();
    const int ringSize = refill.GetRingSize();
    const int intoFill = ((cursor - refill.GetFillOffset()) % ringSize + ringSize) % ringSize;
    int64_t byte = int64_t(fillFormatPosition) + intoFill;
    if (intoFill >= refill.GetFillSize())
        byte -= ringSize;
    const int64_t size = format->GetSize();
    if (size > 0) {
        if (loop)
            byte = (byte % size + size) % size;
        else
            byte = byte < 0 ? 0 : byte > size ? size : byte;
    }
    return BytesToSeconds(byte);
}

void Music::SetVolume(float volume)
{
    if (format && stream)
        stream->SetVolume(volume);
}

float Music::GetVolume()
{
    return format && stream ? stream->GetVolume() : 1.0f;
}

void Music::Update()
{
    if (!format || !playing)
        return;
    switch (refill.Next(stream->GetPosition())) {
    case StreamRefill::Action_Stop: Stop(); break;
    case StreamRefill::Action_FillFirstHalf: Fill(refill.GetHalfSize(), 0); break;
    case StreamRefill::Action_FillSecondHalf: Fill(refill.GetHalfSize(), refill.GetHalfSize()); break;
    case StreamRefill::Action_None: break;
    }
}
