#include "audio/AudioFormat_MOD.h"

#include <libmodplug/modplug.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <new>

namespace {

constexpr int kBytesPerSecond = 44100 * 2 * 2;
constexpr int kFrameBytes = 4;
// libmodplug fades a song out over 100 ms as it ends and fills the rest of
// that read with silence, saying nothing until the next read gives nothing.
// Read a piece of its own mixing block (512 frames) at a time, and that
// silence stays within one piece: a looping piece starts again at once
// rather than after up to a whole read of silence.
constexpr int kPieceBytes = 512 * kFrameBytes;

} // namespace

ModPlugFile* AudioFormat_MOD::Load(Asset& asset)
{
    int size = 0;
    std::unique_ptr<uint8_t[]> bytes = ReadWholeAsset(asset, size);
    if (!bytes)
        return nullptr;
    // libmodplug's defaults, set in case someone in the process changed them.
    ModPlug_Settings settings;
    ModPlug_GetSettings(&settings);
    settings.mChannels = 2;
    settings.mBits = 16;
    settings.mFrequency = 44100;
    ModPlug_SetSettings(&settings);
    // The module keeps copies of what it needs.
    return ModPlug_Load(bytes.get(), size);
}

bool AudioFormat_MOD::Test(Asset& asset)
{
    ModPlugFile* module = Load(asset);
    if (!module)
        return false;
    ModPlug_Unload(module);
    return true;
}

AudioFormat* AudioFormat_MOD::Create(Asset& asset)
{
    ModPlugFile* module = Load(asset);
    AudioFormat_MOD* format = new (std::nothrow) AudioFormat_MOD(module);
    if (!format && module)
        ModPlug_Unload(module);
    return format;
}

AudioFormat_MOD::~AudioFormat_MOD()
{
    if (module)
        ModPlug_Unload(module);
}

// The length libmodplug reports, in milliseconds, as whole sample frames.
int AudioFormat_MOD::GetSize()
{
    if (!module)
        return 0;
    const int64_t milliseconds = ModPlug_GetLength(module);
    const int64_t bytes = milliseconds * (kBytesPerSecond / kFrameBytes) / 1000 * kFrameBytes;
    return bytes < 0 ? 0 : bytes > INT_MAX ? INT_MAX / kFrameBytes * kFrameBytes : int(bytes);
}

void AudioFormat_MOD::SetPosition(int bytes)
{
    if (!module)
        return;
    position = bytes > 0 ? bytes : 0;
    ModPlug_Seek(module, int(int64_t(position) * 1000 / kBytesPerSecond));
}

int AudioFormat_MOD::CopySoundChunk(void* buffer, int size)
{
    if (!module || !buffer || size <= 0)
        return 0;
    uint8_t* bytes = static_cast<uint8_t*>(buffer);
    int rendered = 0;
    while (rendered < size) {
        const int wanted = std::min(size - rendered, kPieceBytes);
        const int got = ModPlug_Read(module, bytes + rendered, wanted);
        if (got <= 0)
            break;
        rendered += got;
        if (got < wanted)
            break;
    }
    position += rendered;
    return rendered;
}
