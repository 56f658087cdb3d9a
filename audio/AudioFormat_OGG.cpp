#include "audio/AudioFormat_OGG.h"

// Only our own callbacks are used; the library's stdio ones stay out.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <climits>
#include <cstring>
#include <new>

#include "assets/Asset.h"

namespace {

// Errors in a row after which a stream is taken to have nothing more to give.
constexpr int kMaxErrorsInARow = 32;

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    if (size == 0)
        return 0;
    const size_t wanted = size * count > size_t(INT_MAX) ? size_t(INT_MAX) / size * size : size * count;
    const int got = static_cast<Asset*>(source)->Read(static_cast<char*>(buffer), int(wanted));
    return got > 0 ? size_t(got) / size : 0;
}

// The asset's origins 0, 1 and 2 are SEEK_SET, SEEK_CUR and SEEK_END.
int SeekCallback(void* source, ogg_int64_t offset, int origin)
{
    return static_cast<Asset*>(source)->SetPosition(int(int32_t(uint32_t(uint64_t(offset)))), origin);
}

int CloseCallback(void* source)
{
    static_cast<Asset*>(source)->Close();
    return 0;
}

long TellCallback(void* source)
{
    return static_cast<Asset*>(source)->GetPosition();
}

int ClampToInt(ogg_int64_t value)
{
    return value < 0 ? 0 : value > INT_MAX ? INT_MAX : int(value);
}

} // namespace

bool AudioFormat_OGG::Test(Asset& asset)
{
    // The capture pattern of an Ogg page, then its version, 0.
    static const uint8_t kPageStart[5] = {'O', 'g', 'g', 'S', 0};
    uint8_t head[5];
    return ReadHead(asset, head, 5) && std::memcmp(head, kPageStart, 5) == 0;
}

AudioFormat* AudioFormat_OGG::Create(Asset& asset)
{
    AudioFormat_OGG* format = new (std::nothrow) AudioFormat_OGG;
    if (!format)
        return nullptr;
    format->asset.reset(new (std::nothrow) Asset(asset));
    format->file.reset(new (std::nothrow) OggVorbis_File);
    if (!format->asset || !format->file || !format->asset->Open()) {
        format->file.reset();
        return format;
    }
    const ov_callbacks callbacks = {ReadCallback, SeekCallback, CloseCallback, TellCallback};
    if (ov_open_callbacks(format->asset.get(), format->file.get(), nullptr, 0, callbacks) < 0) {
        // A failed open leaves the data source to its owner.
        format->asset->Close();
        format->file.reset();
    }
    return format;
}

AudioFormat_OGG::~AudioFormat_OGG()
{
    if (file)
        ov_clear(file.get());
}

int AudioFormat_OGG::GetChannels()
{
    const vorbis_info* info = file ? ov_info(file.get(), -1) : nullptr;
    return info ? info->channels : 0;
}

int AudioFormat_OGG::GetFrequency()
{
    const vorbis_info* info = file ? ov_info(file.get(), -1) : nullptr;
    return info ? ClampToInt(info->rate) : 0;
}

int AudioFormat_OGG::FrameBytes()
{
    return GetChannels() * 2;
}

int AudioFormat_OGG::GetSize()
{
    return file ? ClampToInt(ov_pcm_total(file.get(), -1) * FrameBytes()) : 0;
}

int AudioFormat_OGG::GetPosition()
{
    return file ? ClampToInt(ov_pcm_tell(file.get()) * FrameBytes()) : 0;
}

void AudioFormat_OGG::SetPosition(int position)
{
    const int frameBytes = FrameBytes();
    if (frameBytes > 0)
        ov_pcm_seek(file.get(), position > 0 ? position / frameBytes : 0);
}

int AudioFormat_OGG::CopySoundChunk(void* buffer, int size)
{
    if (!file || !buffer)
        return 0;
    char* out = static_cast<char*>(buffer);
    int total = 0;
    int errors = 0;
    while (total < size) {
        int section = 0;
        // Little-endian, 16-bit, signed.
        const long got = ov_read(file.get(), out + total, size - total, 0, 2, 1, &section);
        if (got == 0)
            break;
        if (got < 0) {
            if (++errors == kMaxErrorsInARow)
                break;
            continue;
        }
        errors = 0;
        total += int(got);
    }
    return total;
}
