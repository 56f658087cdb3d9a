#include "audio/YmPlayer.h"

#include <algorithm>
#include <vector>

#include "audio/LhaArchive.h"

namespace {

constexpr int kChunk = 512;
// The average follows the output with a time constant of 1024 samples, a
// high-pass of about 7 Hz.
constexpr int kAverageShift = 10;

// Register 8 + voice holds a voice's amplitude; writing 0 silences it.
constexpr int kAmplitudeA = 8;

// The timer-effect slots of YM5 and YM6: the voice (plus one) and, in YM6,
// the kind of effect, kept in the spare bits of registers 1 and 3.
int Ym5DrumVoice(const uint8_t* r)
{
    return (r[3] >> 4) & 3;
}

int Ym6DrumVoice(uint8_t code)
{
    constexpr int kDigidrum = 1;
    return ((code >> 6) & 3) == kDigidrum ? (code >> 4) & 3 : 0;
}

} // namespace

bool YmPlayer::Load(const uint8_t* data, size_t size)
{
    loaded = false;
    error.clear();
    std::vector<uint8_t> member;
    if (LhaArchive::IsArchive(data, size)) {
        if (!LhaArchive::Unpack(data, size, member, error))
            return false;
        data = member.data();
        size = member.size();
    }
    if (!song.Parse(data, size, error))
        return false;
    chip = Ym2149(song.GetClock());
    loaded = true;
    endOfSong = false;
    currentFrame = 0;
    frameProgress = 0;
    frameDue = true;
    average = 0;
    return true;
}

void YmPlayer::Seek(int64_t milliseconds)
{
    if (!loaded)
        return;
    const int64_t frame = std::max<int64_t>(0, milliseconds) * song.GetFrameRate() / 1000;
    currentFrame = int(std::min<int64_t>(frame, song.GetFrameCount()));
    endOfSong = false;
    frameDue = true;
    frameProgress = 0;
    // Restart the envelope with the shape last written before that frame.
    for (int f = std::min(currentFrame, song.GetFrameCount()) - 1; f >= 0; --f) {
        const uint8_t shape = song.GetFrame(f)[13];
        if (shape != 0xFF) {
            chip.WriteRegister(13, song.GetLayout() == YmSong::Layout_YM2 ? 0x0A : shape);
            break;
        }
    }
}

bool YmPlayer::ApplyNextFrame()
{
    if (currentFrame >= song.GetFrameCount()) {
        if (!loop) {
            endOfSong = true;
            return false;
        }
        currentFrame = song.GetLoopFrame();
    }
    WriteFrame(song.GetFrame(currentFrame));
    ++currentFrame;
    return true;
}

void YmPlayer::WriteFrame(const uint8_t* r)
{
    for (int reg = 0; reg <= 12; ++reg)
        chip.WriteRegister(reg, r[reg]);
    // 0xFF marks a frame in which the replay routine did not write the
    // shape; a written one restarts the envelope even when it is unchanged.
    const bool shapeWritten = r[13] != 0xFF;
    const YmSong::Layout layout = song.GetLayout();
    if (layout == YmSong::Layout_YM2) {
        // Mad Max's driver: a written shape means envelope 0x0A over the
        // period in R11 alone; bit 7 of R10 starts a drum on voice C that
        // was built into the original player and is not here.
        if (shapeWritten) {
            chip.WriteRegister(12, 0);
            chip.WriteRegister(13, 0x0A);
        }
        MuteDrumVoice(r[10] & 0x80 ? 3 : 0);
        return;
    }
    if (shapeWritten)
        chip.WriteRegister(13, r[13]);
    if (layout == YmSong::Layout_YM5) {
        MuteDrumVoice(Ym5DrumVoice(r));
    } else if (layout == YmSong::Layout_YM6) {
        MuteDrumVoice(Ym6DrumVoice(r[1]));
        MuteDrumVoice(Ym6DrumVoice(r[3]));
    }
}

// voice is 1..3 for A..C, 0 for none.
void YmPlayer::MuteDrumVoice(int voice)
{
    if (voice != 0)
        chip.WriteRegister(kAmplitudeA + voice - 1, 0);
}

void YmPlayer::Compute(int16_t* output, int count)
{
    int32_t levels[kChunk];
    const int rate = song.GetFrameRate();
    int done = 0;
    while (done < count) {
        if (!loaded || pause || endOfSong || (frameDue && !ApplyNextFrame())) {
            std::fill(output + done, output + count, int16_t(0));
            return;
        }
        frameDue = false;
        const int untilNextFrame = (Ym2149::kSampleRate - frameProgress + rate - 1) / rate;
        const int n = std::min({untilNextFrame, count - done, kChunk});
        chip.Render(levels, n);
        for (int i = 0; i < n; ++i) {
            const int64_t level = levels[i];
            average += ((level << 16) - average) >> kAverageShift;
            const int64_t sample = level - (average >> 16);
            output[done + i] = int16_t(std::clamp<int64_t>(sample, -32768, 32767));
        }
        frameProgress += n * rate;
        if (frameProgress >= Ym2149::kSampleRate) {
            frameProgress -= Ym2149::kSampleRate;
            frameDue = true;
        }
        done += n;
    }
}
