#pragma once

#include <memory>

#include "assets/Filename.h"
#include "audio/Music.h"
#include "core/Singleton.h"

// Plays one piece of music at a time from a file, with fades: in when it
// starts, out when it stops, out-then-in to queue the next piece, and across
// from one piece to the next. Driven once per frame; must go before Audio.
//
// States: 0 playing, 1 idle, 2 fading in, 3 fading out, 4 fading out before
// the next piece, 5 cross-fading (the piece before, kept as the next player,
// fades out while the current one fades in).
class MusicManager : public Singleton<MusicManager> {
public:
    MusicManager() = default;
    // Stops and deletes both players.
    ~MusicManager() override;

    // Plays the file from its start, its volume rising from 0 over
    // fadeInTime seconds (0: at once). The same file with the same loop
    // and volume as the current piece does not restart it, but ends a
    // fade-out where it stands.
    void Play(const Filename& file, bool loop = true, float volume = 1.0f, float fadeInTime = 0.0f);
    // Stops at once (0) or after a fade-out of that many seconds; a second
    // call during a fade-out does not start it again.
    void Stop(float fadeOutTime = 0.0f);
    // Fades the current piece out over fadeOutTime seconds, then plays the
    // file as Play does with fadeInTime. Without a current piece, or with no
    // fade-out, the file plays at once.
    void PlayNext(const Filename& file, bool loop, float volume, float fadeOutTime, float fadeInTime);
    // Starts the file now, fading it in over crossFadeTime seconds while the
    // current piece fades out over the same time and then goes.
    void CrossFade(const Filename& file, bool loop, float volume, float crossFadeTime);

    // Once per frame with the seconds elapsed: moves the fades on.
    void Update(float elapsed);

    // The piece that plays (or fades in), null when idle.
    Music* GetCurrentMusic() { return currentMusic.get(); }

private:
    bool IsCurrent(const Filename& file, bool loop, float volume) const;
    // Stops and deletes the player, and forgets its name and settings.
    static void Drop(std::unique_ptr<Music>& music, Filename& file, bool& loop, float& volume);

    Filename currentFile;
    std::unique_ptr<Music> currentMusic;
    float currentVolume = 1.0f;
    bool currentLoop = true;
    Filename nextFile;
    std::unique_ptr<Music> nextMusic;
    float nextVolume = 1.0f;
    bool nextLoop = true;
    int state = State_Idle;
    float fadeInTime = 0.0f;
    float fadeOutTime = 0.0f;
    float crossFadeTime = 0.0f;
    float timer = 0.0f;

    enum {
        State_Playing,
        State_Idle,
        State_FadingIn,
        State_FadingOut,
        State_FadingOutBeforeNext,
        State_CrossFading,
    };
};
