#include "audio/AudioFormat.h"

#include "assets/Asset.h"
#include "assets/FormatRegistry.h"
#include "assets/StreamCopy.h"
#include "core/Diagnostics.h"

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

AudioFormat::AudioFormat() = default;

AudioFormat::~AudioFormat() = default;

// Every test and decoder opens the asset and reads it from its start. A
// source that cannot be read twice (a pipe, a terminal) is read once, here,
// and they all read that copy, which the decoder keeps while it decodes.
AudioFormat* AudioFormat::Create(Asset& asset)
{
    if (!asset.Open())
        return nullptr;
    if (StreamCopy::IsRereadable(asset)) {
        asset.Close();
        return Registry().Create(asset);
    }
    std::unique_ptr<StreamCopy> copy(new (std::nothrow) StreamCopy);
    const bool read = copy && copy->Read(asset, kMaxWholeFileSize);
    asset.Close();
    if (!read) {
        if (copy && copy->IsTooLong())
            DebugText("Music stream of more than %d MiB is not played\n", kMaxWholeFileSize >> 20);
        return nullptr;
    }
    Asset memory(copy->GetBuffer());
    AudioFormat* format = Registry().Create(memory);
    memory.Close();
    if (format)
        format->streamCopy = std::move(copy);
    return format;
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
