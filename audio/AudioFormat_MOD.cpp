#include "audio/AudioFormat_MOD.h"

#include <libmodplug/modplug.h>

#include <climits>
#include <memory>
#include <new>

namespace {

constexpr int kBytesPerSecond = 44100 * 2 * 2;
constexpr int kFrameBytes = 4;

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
    const int rendered = ModPlug_Read(module, buffer, size);
    if (rendered <= 0)
        return 0;
    position += rendered;
    return rendered;
}
