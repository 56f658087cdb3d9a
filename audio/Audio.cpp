#include "audio/Audio.h"

#include <new>

#include "audio/Music.h"
#include "audio/Sound.h"
#include "platform/Platform.h"
#include "platform/Platform_Sound.h"
#include "platform/Platform_Sound_SoundStream.h"

namespace {

template <class T>
int IndexOf(const Array<T>& array, const T& item)
{
    for (int i = 0; i < array.GetCount(); ++i) {
        if (array.Get(i) == item)
            return i;
    }
    return -1;
}

} // namespace

Audio::~Audio()
{
    for (int i = 0; i < lentStreams.GetCount(); ++i) {
        lentStreams.Get(i).sound->LoseStream();
        delete lentStreams.Get(i).stream;
    }
    for (int i = 0; i < freeStreams.GetCount(); ++i)
        delete freeStreams.Get(i);
}

void Audio::Update()
{
    for (int i = 0; i < musics.GetCount(); ++i)
        musics.Get(i)->Update();
    // A sound that ends leaves the list during its own update.
    for (int i = 0; i < sounds.GetCount();) {
        Sound* sound = sounds.Get(i);
        sound->Update();
        if (sounds.Get(i) == sound)
            ++i;
    }
}

uint8_t* Audio::GetDecodeBuffer()
{
    if (!decodeBuffer)
        decodeBuffer.reset(new (std::nothrow) uint8_t[kMusicStreamSize]);
    return decodeBuffer.get();
}

void Audio::RegisterMusic(Music* music)
{
    musics.Add(music);
}

void Audio::UnregisterMusic(Music* music)
{
    musics.Remove(IndexOf(musics, music));
}

Platform_Sound_SoundStream* Audio::LendStream(Sound* sound, int channels, int frequency, int bitsPerSample,
                                              int size)
{
    Platform_Sound_SoundStream* stream = nullptr;
    for (int i = 0; i < freeStreams.GetCount() && !stream; ++i) {
        Platform_Sound_SoundStream* candidate = freeStreams.Get(i);
        if (candidate->GetChannels() == channels && candidate->GetFrequency() == frequency &&
            candidate->GetBitsPerSample() == bitsPerSample && candidate->GetBufferSize() == size) {
            stream = candidate;
            freeStreams.Remove(i);
        }
    }
    if (!stream) {
        Platform_Sound* service = Platform::GetPlatform_Sound();
        stream = service ? service->CreateSoundStream(channels, frequency, bitsPerSample, size) : nullptr;
        if (!stream)
            return nullptr;
    }
    stream->SetPosition(0);
    lentStreams.Add(LentStream{sound, stream});
    sounds.Add(sound);
    return stream;
}

void Audio::ReleaseStream(Sound* sound)
{
    for (int i = 0; i < lentStreams.GetCount(); ++i) {
        if (lentStreams.Get(i).sound != sound)
            continue;
        Platform_Sound_SoundStream* stream = lentStreams.Get(i).stream;
        stream->Stop();
        lentStreams.Remove(i);
        freeStreams.Add(stream);
        break;
    }
    sounds.Remove(IndexOf(sounds, sound));
}
