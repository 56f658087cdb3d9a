#pragma once

#include <memory>

#include "audio/AudioFormat.h"

struct OggVorbis_File;

// Ogg Vorbis, decoded by libvorbisfile from its own copy of the asset. Taken
// are files that start with an Ogg page of version 0 ("OggS", then a zero
// byte). A file libvorbisfile cannot open leaves the decoder without a
// stream: size 0, nothing delivered.
class AudioFormat_OGG : public AudioFormat {
public:
    static bool Test(Asset& asset);
    static AudioFormat* Create(Asset& asset);

    ~AudioFormat_OGG() override;

    // Of the link being decoded.
    int GetChannels() override;
    int GetFrequency() override;
    int GetBitsPerSample() override { return 16; }
    int GetSize() override;
    int GetPosition() override;
    void SetPosition(int position) override;
    // Decodes until the buffer is full or the stream ends. A hole in the
    // data or a damaged page is skipped; a stream that yields nothing but
    // such errors ends.
    int CopySoundChunk(void* buffer, int size) override;

private:
    AudioFormat_OGG() = default;
    // Bytes of one sample frame, 0 without a stream.
    int FrameBytes();

    std::unique_ptr<Asset> asset;
    std::unique_ptr<OggVorbis_File> file;
};
