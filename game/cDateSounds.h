#pragma once

#include <cstdint>
#include <memory>
#include <string>

class Sound;

// What the date sounds like: its music, a piece that loops softly under the
// speech (Music/TableForTwo.xm under the data folder, played by the music
// manager), and its short sounds, made here from code when the date is
// first created: a chime as a speech bubble appears, lower for the player's than
// for the date's, and a blip that rises or falls with the meter. Everything
// goes through the sound service, so "-nosound", or no service at all, is
// silence.
class cDateSounds {
public:
    enum Effect {
        kPlayerBubble,
        kDateBubble,
        kMeterUp,
        kMeterDown,
        kEffectCount,
    };
    // The music's gain once it has faded in: soft, so that the chimes and
    // blips stand out above it.
    static constexpr float kMusicVolume = 0.6f;

    explicit cDateSounds(const std::string& dataFolder);
    ~cDateSounds();

    cDateSounds(const cDateSounds&) = delete;
    cDateSounds& operator=(const cDateSounds&) = delete;

    // The music from its start, rising from silence over that many seconds.
    void StartMusic(float fadeInSeconds);
    // The music falls to silence over that many seconds and stops.
    void FadeOutMusic(float seconds);
    void StopMusic();

    // Plays the sound from its start, also when it is playing already.
    void Play(Effect effect);
    bool IsPlaying(Effect effect) const;

private:
    std::string musicPath;
    std::unique_ptr<Sound> sounds[kEffectCount];
};
