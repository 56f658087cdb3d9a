/*
 * Holds at most two Music players, current and next, and a state. Each frame, Update moves that
 * state on by comparing a timer with the fade length that belongs to it. Play replaces everything
 * at once. Stop either drops both players or begins a fade-out. PlayNext records a file's name and
 * settings to be played when the fade-out ends. CrossFade moves the current player into the next
 * slot and starts the new one silent. Drop stops and frees a player and sets its slot's name, loop
 * and volume back to their defaults.
 */
#include "audio/MusicManager.h"

#include "assets/Asset.h"

MusicManager::~MusicManager()
{
    Stop(0.0f);
}

bool MusicManager::IsCurrent(const Filename& file, bool loop, float volume) const
{
    // Exact comparisons: a different volume or loop setting counts as a different piece.
    return file == currentFile && volume == currentVolume && loop == currentLoop;
}

void MusicManager::Drop(std::unique_ptr<Music>& music, Filename& file, bool& loop, float& volume)
{
    if (!music)
        return;
    music->Stop();
    music.reset();
    file = Filename();
    loop = true;
    volume = 1.0f;
}

void MusicManager::Play(const Filename& file, bool loop, float volume, float fadeIn)
{
    // While a fade-out before the next piece is running, the current piece is on its way out, so
    // asking for it again restarts it.
    if (state != State_FadingOutBeforeNext && IsCurrent(file, loop, volume)) {
        // The fade-out stops where it stands.
        if (state == State_FadingOut)
            state = State_Playing;
        return;
    }
    // Asking again for the piece already queued leaves the queue as it is.
    if (state == State_FadingOutBeforeNext && file == nextFile && volume == nextVolume && loop == nextLoop)
        return;
    // Drops both players and sets the state to idle, so a new player always starts from a clean
    // slate.
    Stop(0.0f);
    {
        // The block ends the Asset's life as soon as the player has been built.
        Asset asset(file);
        currentMusic.reset(new Music(asset));
    }
    // An inert player has no format, so only a working one gets a volume. It starts at 0 when it
    // is to fade in.
    if (currentMusic->GetFormat())
        currentMusic->SetVolume(fadeIn == 0.0f ? volume : 0.0f);
    currentMusic->SetLoop(loop);
    currentMusic->Play();
    currentFile = file;
    currentVolume = volume;
    currentLoop = loop;
    if (fadeIn == 0.0f) {
        state = State_Playing;
    } else {
        state = State_FadingIn;
        fadeInTime = fadeIn;
        timer = 0.0f;
    }
}

void MusicManager::Stop(float fadeOut)
{
    if (state == State_Idle && !currentMusic && !nextMusic)
        return;
    // A nonzero fadeOut only changes the state here. Update lowers the volume and calls Stop(0)
    // when the time is up. A fade-out before the next piece becomes a plain fade-out, with its
    // timer restarted.
    if (fadeOut != 0.0f) {
        if (state == State_FadingOut)
            return;
        fadeOutTime = fadeOut;
        state = State_FadingOut;
        timer = 0.0f;
        return;
    }
    Drop(currentMusic, currentFile, currentLoop, currentVolume);
    Drop(nextMusic, nextFile, nextLoop, nextVolume);
    state = State_Idle;
}

void MusicManager::PlayNext(const Filename& file, bool loop, float volume, float fadeOut, float fadeIn)
{
    if (!currentMusic || fadeOut <= 0.0f || IsCurrent(file, loop, volume)) {
        Play(file, loop, volume, fadeIn);
        return;
    }
    // A cross-fade in progress gives up its fading piece.
    Drop(nextMusic, nextFile, nextLoop, nextVolume);
    nextFile = file;
    nextLoop = loop;
    nextVolume = volume;
    fadeInTime = fadeIn;
    // A fade-out already under way goes on as it was.
    if (state != State_FadingOut && state != State_FadingOutBeforeNext) {
        fadeOutTime = fadeOut;
        timer = 0.0f;
    }
    state = State_FadingOutBeforeNext;
}

void MusicManager::CrossFade(const Filename& file, bool loop, float volume, float crossFade)
{
    // Without a current piece or a positive length there is nothing to fade across, so the file
    // simply fades in over crossFade.
    if (!currentMusic || crossFade <= 0.0f ||
        (state != State_FadingOutBeforeNext && IsCurrent(file, loop, volume))) {
        Play(file, loop, volume, crossFade);
        return;
    }
    // Any piece still fading from an earlier cross-fade is dropped before the current one takes
    // its slot.
    Drop(nextMusic, nextFile, nextLoop, nextVolume);
    nextMusic = std::move(currentMusic);
    nextFile = currentFile;
    nextLoop = currentLoop;
    nextVolume = currentVolume;
    {
        Asset asset(file);
        currentMusic.reset(new Music(asset));
    }
    currentMusic->SetVolume(0.0f);
    currentMusic->SetLoop(loop);
    currentMusic->Play();
    currentFile = file;
    currentVolume = volume;
    currentLoop = loop;
    crossFadeTime = crossFade;
    timer = 0.0f;
    state = State_CrossFading;
}

void MusicManager::Update(float elapsed)
{
    // Playing (0) and idle (1) have nothing to move on.
    if (state < State_FadingIn)
        return;
    timer += elapsed;
    switch (state) {
    case State_FadingIn:
        if (timer > fadeInTime) {
            currentMusic->SetVolume(currentVolume);
            state = State_Playing;
        } else {
            // With fadeInTime 2 s, volume 0.8 and timer 0.5 s, the volume is 0.5 / 2 × 0.8 = 0.2.
            currentMusic->SetVolume(timer / fadeInTime * currentVolume);
        }
        break;
    case State_FadingOut:
    case State_FadingOutBeforeNext:
        if (timer <= fadeOutTime) {
            // With fadeOutTime 2 s, volume 1 and timer 0.5 s, the volume is 1 − 0.25 = 0.75.
            currentMusic->SetVolume((1.0f - timer / fadeOutTime) * currentVolume);
        } else if (state == State_FadingOut) {
            Stop(0.0f);
        } else {
            // Copied because nextFile is cleared below before Play reads its arguments.
            const Filename file = nextFile;
            const bool loop = nextLoop;
            const float volume = nextVolume;
            Stop(0.0f);
            // No next player exists in this state, so Stop's Drop skipped it and left the name in
            // place.
            nextFile = Filename();
            Play(file, loop, volume, fadeInTime);
        }
        break;
    case State_CrossFading:
        if (timer > crossFadeTime) {
            currentMusic->SetVolume(currentVolume);
            state = State_Playing;
            // The piece that faded out is freed only once the new one has reached full volume.
            Drop(nextMusic, nextFile, nextLoop, nextVolume);
        } else {
            currentMusic->SetVolume(timer / crossFadeTime * currentVolume);
            if (nextMusic)
                nextMusic->SetVolume((1.0f - timer / crossFadeTime) * currentVolume);
        }
        break;
    default: break;
    }
}
