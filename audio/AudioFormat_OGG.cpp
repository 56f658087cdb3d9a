#include "audio/AudioFormat_OGG.h"

// Only our own callbacks are used; the library's stdio ones stay out.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "assets/Asset.h"
#include "core/Diagnostics.h"

namespace {

// Errors in a row after which a stream is taken to have nothing more to give.
constexpr int kMaxErrorsInARow = 32;
// What the sound service plays; more channels are mixed down to these.
constexpr int kMostChannels = 2;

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

const char* OpenError(int code)
{
    switch (code) {
    case OV_EREAD: return "the file could not be read";
    case OV_ENOTVORBIS: return "it holds no Vorbis stream";
    case OV_EVERSION: return "its Vorbis version is not supported";
    case OV_EBADHEADER: return "its Vorbis headers are damaged";
    default: return "the decoder failed";
    }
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
    const int opened = ov_open_callbacks(format->asset.get(), format->file.get(), nullptr, 0, callbacks);
    if (opened < 0) {
        DebugText("Ogg Vorbis file could not be opened: %s\n", OpenError(opened));
        // A failed open leaves the data source to its owner.
        format->asset->Close();
        format->file.reset();
        return format;
    }
    if (!format->LinkLayout(0, format->channels, format->frequency)) {
        DebugText("Ogg Vorbis file could not be opened: %s\n", OpenError(OV_EBADHEADER));
        ov_clear(format->file.get());
        format->file.reset();
        return format;
    }
    format->channels = std::min(format->channels, kMostChannels);
    format->StartLink(0, 0);
    format->ReadLinks();
    return format;
}

AudioFormat_OGG::~AudioFormat_OGG()
{
    if (file)
        ov_clear(file.get());
}

bool AudioFormat_OGG::LinkLayout(int number, int& layoutChannels, int& layoutRate)
{
    const vorbis_info* info = ov_info(file.get(), number);
    if (!info || info->channels <= 0 || info->rate <= 0)
        return false;
    layoutChannels = info->channels;
    layoutRate = ClampToInt(info->rate);
    return true;
}

// A link whose length or layout the decoder does not know counts as empty.
// The PCM delivered is counted up to INT_MAX frames, beyond what any byte
// position can reach, so that no sum of lengths a file claims overflows.
void AudioFormat_OGG::ReadLinks()
{
    const long count = ov_seekable(file.get()) ? ov_streams(file.get()) : 0;
    if (count <= 0 || count > INT_MAX)
        return;
    links.reset(new (std::nothrow) Link[size_t(count)]);
    if (!links)
        return;
    linkCount = int(count);
    int64_t decoderStart = 0;
    int64_t start = 0;
    for (int i = 0; i < linkCount; ++i) {
        const int64_t frames = ov_pcm_total(file.get(), i);
        links[i].decoderStart = decoderStart;
        links[i].start = start;
        int linkChannelCount = 0;
        int linkRate = 0;
        if (frames <= 0 || !LinkLayout(i, linkChannelCount, linkRate))
            continue;
        links[i].decoderFrames = frames;
        links[i].frames = std::min(PcmConverter::OutputFrames(frames, linkRate, frequency), INT_MAX - start);
        decoderStart = frames > INT64_MAX - decoderStart ? INT64_MAX : decoderStart + frames;
        start += links[i].frames;
    }
    // libvorbisfile leaves a chain, once opened, at the start of its second
    // link: go back to the first.
    if (linkCount > 1)
        ov_pcm_seek(file.get(), 0);
}

void AudioFormat_OGG::StartLink(int number, int64_t frame)
{
    link = number;
    int linkRate = 0;
    if (!LinkLayout(number, linkChannels, linkRate)) {
        linkChannels = 0;
        converting = false;
        return;
    }
    converting = linkChannels != channels || linkRate != frequency;
    if (converting)
        converter.Start(linkChannels, linkRate, channels, frequency, frame);
}

int AudioFormat_OGG::GetSize()
{
    if (!file || linkCount == 0)
        return 0;
    const Link& last = links[linkCount - 1];
    return int(std::min(last.start + last.frames, int64_t(INT_MAX / FrameBytes())) * FrameBytes());
}

int AudioFormat_OGG::GetPosition()
{
    if (!file)
        return 0;
    return int(std::min(position, int64_t(INT_MAX / FrameBytes())) * FrameBytes());
}

void AudioFormat_OGG::SetPosition(int bytes)
{
    if (!file || linkCount == 0)
        return;
    const Link& last = links[linkCount - 1];
    int64_t frame = bytes > 0 ? bytes / FrameBytes() : 0;
    if (frame > last.start + last.frames)
        frame = last.start + last.frames;
    int number = 0;
    while (number + 1 < linkCount && frame >= links[number + 1].start)
        ++number;
    // The decoder's frame that the link's frame is made from, as the
    // converter starts from it.
    int linkRate = frequency;
    int ignored = 0;
    LinkLayout(number, ignored, linkRate);
    const int64_t intoLink = frame - links[number].start;
    const int64_t decoderFrame =
        links[number].decoderStart + std::min(intoLink * linkRate / frequency, links[number].decoderFrames);
    if (ov_pcm_seek(file.get(), decoderFrame) != 0)
        return;
    StartLink(number, intoLink);
    position = frame;
    chunkAt = chunkEnd = 0;
    atEnd = false;
}

void AudioFormat_OGG::Decode()
{
    chunkAt = chunkEnd = 0;
    for (int errors = 0; errors < kMaxErrorsInARow;) {
        int section = 0;
        // Little-endian, 16-bit, signed.
        const long got = ov_read(file.get(), reinterpret_cast<char*>(chunk), kChunkBytes, 0, 2, 1, &section);
        if (got == 0)
            break;
        if (got < 0) {
            ++errors;
            continue;
        }
        chunkEnd = int(got);
        chunkLink = section;
        return;
    }
    atEnd = true;
}

int AudioFormat_OGG::CopySoundChunk(void* buffer, int size)
{
    if (!file || !buffer)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    const int wanted = size > 0 ? size / FrameBytes() : 0;
    int written = 0;
    while (written < wanted) {
        if (chunkAt == chunkEnd && !atEnd)
            Decode();
        const bool inLink = chunkAt < chunkEnd && chunkLink == link;
        const bool linkEnds = atEnd || (chunkAt < chunkEnd && chunkLink != link);
        const int inFrameBytes = 2 * linkChannels;
        const int inFrames = inLink && inFrameBytes > 0 ? (chunkEnd - chunkAt) / inFrameBytes : 0;
        // Data of a link without a layout, or less than a frame, is dropped.
        if (inLink && inFrames == 0) {
            chunkAt = chunkEnd;
            continue;
        }
        if (converting) {
            int consumed = 0;
            const int made = converter.Convert(chunk + chunkAt,
                                               inFrames,
                                               linkEnds,
                                               out + size_t(written) * size_t(FrameBytes()),
                                               wanted - written,
                                               consumed);
            chunkAt += consumed * inFrameBytes;
            written += made;
            if (made > 0 || consumed > 0 || !linkEnds)
                continue;
        } else if (inLink) {
            const int frames = std::min(inFrames, wanted - written);
            std::memcpy(out + size_t(written) * size_t(FrameBytes()),
                        chunk + chunkAt,
                        size_t(frames) * size_t(inFrameBytes));
            chunkAt += frames * inFrameBytes;
            written += frames;
            continue;
        }
        // The link is over: the next one's data follows, or nothing does.
        if (chunkAt == chunkEnd)
            break;
        StartLink(chunkLink, 0);
    }
    position += written;
    return written * FrameBytes();
}
