#include "game/cDateSounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "assets/Filename.h"
#include "audio/MusicManager.h"
#include "audio/Sound.h"
#include "audio/SoundSource.h"

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 6.283185307179586;

// One short sound: a sine whose pitch glides from startHz to endHz over its
// length, dying away exponentially, with an inharmonic overtone (2.76 times
// the pitch, as a small bar or glass has) that dies twice as fast. It starts
// and ends with a short ramp, so that it neither clicks in nor out.
struct Tone {
    double startHz;
    double endHz;
    double seconds;
    double decaySeconds; // the time to fall by a factor of e
    double overtone;     // the overtone's level against the pitch's
    double peak;         // of full scale
};

constexpr double kOvertoneRatio = 2.76;
constexpr double kAttackSeconds = 0.004;
constexpr double kReleaseSeconds = 0.01;

// By effect. The chimes are an A and the C above it, a glass touched at the
// table; they and the blips (up or down a fifth from C) belong to the
// music's F major. The chimes peak at about -13 dB, the blips at about
// -16 dB, over music whose loudest moments reach about -16 dB.
const Tone kTones[cDateSounds::kEffectCount] = {
    {880.0, 880.0, 0.8, 0.22, 0.25, 0.22},
    {1046.5, 1046.5, 0.8, 0.22, 0.25, 0.22},
    {523.25, 783.99, 0.14, 0.08, 0.0, 0.16},
    {783.99, 523.25, 0.14, 0.08, 0.0, 0.16},
};

std::vector<int16_t> Synthesize(const Tone& tone)
{
    const int count = int(tone.seconds * kRate);
    std::vector<int16_t> samples(size_t(count), 0);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / kRate;
        const double hz = tone.startHz * std::pow(tone.endHz / tone.startHz, t / tone.seconds);
        const double ramp = std::min({1.0, t / kAttackSeconds, (tone.seconds - t) / kReleaseSeconds});
        const double value = std::sin(phase) +
            tone.overtone * std::exp(-t / tone.decaySeconds) * std::sin(kOvertoneRatio * phase);
        const double level = tone.peak / (1.0 + tone.overtone) * ramp * std::exp(-t / tone.decaySeconds);
        samples[size_t(i)] = int16_t(std::lround(32767.0 * level * value));
        phase += kTwoPi * hz / kRate;
    }
    return samples;
}

// The sounds are the same for every date, and a simulation plays thousands
// of dates: they are made once, on the first date, and kept for the process.
const std::vector<int16_t>& Samples(int effect)
{
    static const std::array<std::vector<int16_t>, cDateSounds::kEffectCount> samples = [] {
        std::array<std::vector<int16_t>, cDateSounds::kEffectCount> made;
        for (int e = 0; e < cDateSounds::kEffectCount; ++e)
            made[size_t(e)] = Synthesize(kTones[e]);
        return made;
    }();
    return samples[size_t(effect)];
}

} // namespace

cDateSounds::cDateSounds(const std::string& dataFolder)
    : musicPath(dataFolder + "Music/TableForTwo.xm")
{
    for (int effect = 0; effect < kEffectCount; ++effect) {
        const std::vector<int16_t>& samples = Samples(effect);
        SoundSource source;
        source.data = samples.data();
        source.size = int(samples.size() * sizeof(int16_t));
        source.channels = 1;
        source.frequency = kRate;
        source.bitsPerSample = 16;
        sounds[effect] = std::make_unique<Sound>(source);
    }
}

cDateSounds::~cDateSounds() = default;

void cDateSounds::StartMusic(float fadeInSeconds)
{
    if (MusicManager::Exists())
        MusicManager::GetInstance()->Play(Filename(musicPath.c_str()), true, kMusicVolume, fadeInSeconds);
}

void cDateSounds::FadeOutMusic(float seconds)
{
    if (MusicManager::Exists())
        MusicManager::GetInstance()->Stop(seconds);
}

void cDateSounds::StopMusic()
{
    if (MusicManager::Exists())
        MusicManager::GetInstance()->Stop(0.0f);
}

void cDateSounds::Play(Effect effect)
{
    sounds[effect]->Play();
}

bool cDateSounds::IsPlaying(Effect effect) const
{
    return sounds[effect]->IsPlaying();
}
