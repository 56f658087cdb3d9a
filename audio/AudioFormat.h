#pragma once

#include <cstdint>
#include <memory>

class Asset;
class StreamCopy;

// A decoder of one kind of music file. Decoders are plug-ins: each kind is
// registered as a pair of plain functions, a test that looks at an asset and
// says whether it holds that kind, and a create function that opens it for
// decoding. Every decoder delivers interleaved PCM, signed 16-bit
// little-endian here, and counts its position in bytes of that PCM.
class AudioFormat {
public:
    using TestFunction = bool (*)(Asset& asset);
    // Answers a new decoder owned by the caller; one that could not read the
    // file has size 0 and delivers nothing.
    using CreateFunction = AudioFormat* (*)(Asset& asset);

    virtual ~AudioFormat();

    virtual int GetChannels() = 0;
    // Samples per second.
    virtual int GetFrequency() = 0;
    virtual int GetBitsPerSample() = 0;
    // Bytes of PCM in the whole piece.
    virtual int GetSize() = 0;
    // The byte of PCM that CopySoundChunk delivers next.
    virtual int GetPosition() = 0;
    virtual void SetPosition(int position) = 0;
    // Writes up to size bytes into the buffer and answers how many; fewer
    // than asked means the piece has ended.
    virtual int CopySoundChunk(void* buffer, int size) = 0;

    // Adds a decoder to those tried on every music file, after the ones
    // registered before it. A pair already registered is not added twice.
    static void Register(TestFunction test, CreateFunction create);
    // The decoder of the first registered kind whose test accepts the asset,
    // or null when none does. A source that cannot be read twice (a pipe) is
    // read once, whole, and the tests and the decoder read that copy.
    static AudioFormat* Create(Asset& asset);

    // Files read whole (YM, modules, and any music from a pipe) larger than
    // this are not music: no module or YM file comes near it, and reading
    // them would only cost memory.
    static constexpr int kMaxWholeFileSize = 64 << 20;

protected:
    AudioFormat();
    AudioFormat(const AudioFormat&) = delete;
    AudioFormat& operator=(const AudioFormat&) = delete;

    // The whole asset and its length in size, at most kMaxWholeFileSize
    // bytes; null when it cannot be opened or had, is empty or is larger.
    // The asset is left closed.
    static std::unique_ptr<uint8_t[]> ReadWholeAsset(Asset& asset, int& size);
    // The first count bytes of the asset; false when it has fewer. The asset
    // is left closed.
    static bool ReadHead(Asset& asset, uint8_t* bytes, int count);

private:
    // What the decoder reads when its source could be read only once.
    std::unique_ptr<StreamCopy> streamCopy;
};
