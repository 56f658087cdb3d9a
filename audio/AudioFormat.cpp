#include "audio/AudioFormat.h"

#include "assets/Asset.h"
#include "assets/FormatRegistry.h"

#include <new>

namespace {

FormatRegistry<AudioFormat>& Registry()
{
    static FormatRegistry<AudioFormat> registry;
    return registry;
}

} // namespace

void AudioFormat::Register(TestFunction test, CreateFunction create)
{
    Registry().Register(test, create);
}

AudioFormat* AudioFormat::Create(Asset& asset)
{
    return Registry().Create(asset);
}

std::unique_ptr<uint8_t[]> AudioFormat::ReadWholeAsset(Asset& asset, int& size)
{
    size = asset.GetSize();
    std::unique_ptr<uint8_t[]> bytes;
    if (size > 0 && size <= kMaxWholeFileSize && asset.Open()) {
        bytes.reset(new (std::nothrow) uint8_t[size_t(size)]);
        // A file that shrank since GetSize keeps only what it still holds.
        if (bytes)
            size = asset.Read(bytes.get(), size);
        asset.Close();
    }
    if (!bytes || size <= 0) {
        size = 0;
        bytes.reset();
    }
    return bytes;
}

bool AudioFormat::ReadHead(Asset& asset, uint8_t* bytes, int count)
{
    if (!asset.Open())
        return false;
    const int got = asset.Read(bytes, count);
    asset.Close();
    return got == count;
}
