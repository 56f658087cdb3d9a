#include "audio/AudioFormat.h"

#include "assets/Asset.h"
#include "core/Array.h"

#include <new>

namespace {

struct FormatEntry {
    AudioFormat::TestFunction test = nullptr;
    AudioFormat::CreateFunction create = nullptr;
};

Array<FormatEntry>& Registry()
{
    static Array<FormatEntry> registry(4);
    return registry;
}

} // namespace

void AudioFormat::Register(TestFunction test, CreateFunction create)
{
    Array<FormatEntry>& registry = Registry();
    for (int i = 0; i < registry.GetCount(); ++i) {
        if (registry.Get(i).test == test && registry.Get(i).create == create)
            return;
    }
    registry.Add(FormatEntry{test, create});
}

AudioFormat* AudioFormat::Create(Asset& asset)
{
    Array<FormatEntry>& registry = Registry();
    for (int i = 0; i < registry.GetCount(); ++i) {
        const FormatEntry& entry = registry.Get(i);
        if (entry.test(asset))
            return entry.create(asset);
    }
    return nullptr;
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
