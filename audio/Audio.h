#pragma once

#include <cstdint>
#include <memory>

#include "core/Array.h"
#include "core/Singleton.h"

class Music;
class Sound;
class Platform_Sound_SoundStream;

// The players of everything audible. The engine does not mix: each player
// streams through a looping sound stream of its own, and the device plays
// them together. Audio drives every player once per frame, owns the decode
// buffer that all music players share, and lends sound players their
// streams from a pool, so that playing a sound effect again and again
// makes no new stream.
class Audio : public Singleton<Audio> {
public:
    // A music stream and the half of it that each refill writes, at most:
    // a player keeps whole frames of its PCM in each half (StreamRefill).
    static constexpr int kMusicStreamSize = 0x40000;
    static constexpr int kMusicHalfSize = kMusicStreamSize / 2;
    // A sound stream and its half, at most.
    static constexpr int kSoundStreamSize = 0x4000;
    static constexpr int kSoundHalfSize = kSoundStreamSize / 2;

    Audio() = default;
    // Deletes every stream of the pool and every lent one; sounds still
    // playing lose theirs and fall silent.
    ~Audio() override;

    // Once per frame: every music player in the order they were made, then
    // every playing sound.
    void Update();

    // The buffer of kMusicStreamSize bytes that music players decode into,
    // made on first use; null when it cannot be had.
    uint8_t* GetDecodeBuffer();

    // By Music's constructor and destructor.
    void RegisterMusic(Music* music);
    void UnregisterMusic(Music* music);

    // A stream of size bytes (at most kSoundStreamSize) in the sound's
    // format, taken from the pool or made new, stopped at position 0; the
    // sound joins the playing ones. Null when there is no sound service.
    Platform_Sound_SoundStream* LendStream(Sound* sound, int channels, int frequency, int bitsPerSample,
                                           int size);
    // Stops the sound's stream and returns it to the pool; the sound is no
    // longer updated.
    void ReleaseStream(Sound* sound);

private:
    struct LentStream {
        Sound* sound = nullptr;
        Platform_Sound_SoundStream* stream = nullptr;
    };

    Array<Music*> musics;
    Array<Sound*> sounds;
    Array<Platform_Sound_SoundStream*> freeStreams;
    Array<LentStream> lentStreams;
    std::unique_ptr<uint8_t[]> decodeBuffer;
};
