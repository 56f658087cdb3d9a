#pragma once

#include <cstdint>
#include <memory>

#include "audio/AudioFormat.h"
#include "audio/PcmConverter.h"

struct OggVorbis_File;

// Ogg Vorbis, decoded by libvorbisfile from its own copy of the asset. Taken
// are files that start with an Ogg page of version 0 ("OggS", then a zero
// byte). A file libvorbisfile cannot open writes one line saying why and
// leaves the decoder without a stream: size 0, nothing delivered.
//
// The PCM delivered is in the first link's rate and channels, mixed down to
// stereo from more: the sound service plays two channels at most. A link
// that differs from that layout, every link of a 5.1 file or a later link of
// a chain, is converted as it is decoded (PcmConverter); sizes and positions
// count the PCM delivered.
class AudioFormat_OGG : public AudioFormat {
public:
    static bool Test(Asset& asset);
    static AudioFormat* Create(Asset& asset);

    ~AudioFormat_OGG() override;

    // Of the first link; 0 without a stream.
    int GetChannels() override { return channels; }
    int GetFrequency() override { return frequency; }
    int GetBitsPerSample() override { return 16; }
    // 0 for a stream that cannot seek, whose length is unknown.
    int GetSize() override;
    int GetPosition() override;
    void SetPosition(int position) override;
    // Decodes until the buffer's whole frames are full or the stream ends. A
    // hole in the data or a damaged page is skipped; a stream that yields
    // nothing but such errors ends.
    int CopySoundChunk(void* buffer, int size) override;

private:
    // One link of a chain, in frames.
    struct Link {
        int64_t decoderStart = 0;  // the decoder's position of its first frame
        int64_t decoderFrames = 0; // and its frames there
        int64_t start = 0;         // where its PCM begins among the PCM delivered
        int64_t frames = 0;        // frames delivered for it
    };
    static constexpr int kChunkBytes = 16384;

    AudioFormat_OGG() = default;
    // Every link of an open decoder that can seek.
    void ReadLinks();
    // A link's channels and rate; false when the decoder has none.
    bool LinkLayout(int number, int& layoutChannels, int& layoutRate);
    // Delivers from the link on, at its frame (of the PCM delivered).
    void StartLink(int number, int64_t frame);
    // Decodes the next piece of the stream into the chunk, or sets atEnd.
    void Decode();
    int FrameBytes() const { return channels * 2; }

    std::unique_ptr<Asset> asset;
    std::unique_ptr<OggVorbis_File> file;
    int channels = 0;
    int frequency = 0;
    // Every link of a file that can seek; none otherwise.
    std::unique_ptr<Link[]> links;
    int linkCount = 0;
    // Frames delivered since the start.
    int64_t position = 0;
    // The link being delivered, its channels (0: a link without a layout,
    // skipped), and whether it is converted.
    int link = 0;
    int linkChannels = 0;
    bool converting = false;
    PcmConverter converter;
    // Decoded bytes not yet delivered, [chunkAt, chunkEnd), of chunkLink.
    uint8_t chunk[kChunkBytes];
    int chunkAt = 0;
    int chunkEnd = 0;
    int chunkLink = 0;
    bool atEnd = false;
};
