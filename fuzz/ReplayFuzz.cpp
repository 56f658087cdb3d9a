// Feeds arbitrary bytes, as a recording in memory, to the replay's reader,
// then plays whatever it accepted frame by frame into an input manager.
// Under the sanitisers any read outside the stored frames shows.

#include "app/InputManager.h"
#include "app/InputReplay.h"
#include "assets/Asset.h"
#include "assets/StaticBuffer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StaticBuffer buffer;
    buffer.size = int32_t(size);
    buffer.data = data;
    Asset asset(&buffer);
    InputReplay replay;
    if (!replay.Load(asset, "fuzz"))
        return 0;
    InputManager input;
    InputFrame previous;
    InputFrame current;
    while (replay.Next(previous, current)) {
        input.SetFrame(previous, current);
        input.WasKeyPressed(88);
    }
    return 0;
}
