// Feeds arbitrary bytes to the YM player kit as a file in memory: an -lh5-
// archive is unpacked and the member parsed, other bytes are parsed as YM
// data; a song that loads is played, looped, sought and played again. Under
// the sanitisers any read or write outside the file, the unpacked member or
// the song's frames shows.

#include "audio/YmPlayer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YmPlayer player;
    if (!player.Load(data, size))
        return 0;
    int16_t samples[1024];
    player.SetLoop(true);
    player.Compute(samples, 1024);
    // Past the end and back, then to the last frame and over the loop.
    player.Seek(int64_t(player.GetFrameCount()) * 1000);
    player.Compute(samples, 1024);
    player.Seek(int64_t(player.GetFrameCount() - 1) * 1000 /
                (player.GetFrameRate() > 0 ? player.GetFrameRate() : 1));
    player.Compute(samples, 1024);
    player.SetLoop(false);
    player.Compute(samples, 1024);
    return 0;
}
