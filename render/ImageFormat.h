#pragma once

#include <cstdint>

class Asset;

// A decoder of one kind of image file. Decoders are plug-ins: each kind is
// registered as a pair of plain functions, a test that looks at an asset and
// says whether it holds that kind, and a create function that decodes it.
// Every decoder yields 32-bit pixels 0xAARRGGBB, rows top to bottom; a file
// of several cels (a GIF animation) stacks them vertically.
class ImageFormat {
public:
    using TestFunction = bool (*)(Asset& asset);
    // Answers a new decoder owned by the caller; one that could not read the
    // file reports size 0.
    using CreateFunction = ImageFormat* (*)(Asset& asset);

    virtual ~ImageFormat() = default;

    virtual int GetWidth() = 0;
    // The height of the whole block: all cels stacked.
    virtual int GetHeight() = 0;
    virtual int GetCelCount() = 0;
    // Seconds that the cel is shown.
    virtual float GetCelDelay(int cel) = 0;
    // Writes GetWidth() x GetHeight() pixels into the block.
    virtual void CopyPixels(uint32_t* block) = 0;
    // The decoder's own block of exactly what CopyPixels would write, handed
    // to the caller (who frees it with std::free), or null when the decoder
    // keeps no such block. Saves a large image a second block and a copy.
    virtual uint32_t* TakePixels() { return nullptr; }

    // Adds a decoder to those tried on every imported file, after the ones
    // registered before it. A pair already registered is not added twice, so
    // an application made twice in one process does not test files twice.
    static void Register(TestFunction test, CreateFunction create);
    // How the search for a decoder went.
    enum class Search { Found, NotOpened, Empty, TooLong, NoDecoder };

    // The decoder of the first registered kind whose test accepts the asset,
    // or null when none does. A source that cannot be read twice (a pipe)
    // is read once, whole, and the tests and the decoder read that copy.
    // When search is given it says why there is no decoder.
    static ImageFormat* Create(Asset& asset, Search* search = nullptr);
    // The registered tests, in the order they are tried.
    static int GetRegisteredCount();
    static TestFunction GetRegisteredTest(int index);

    // Sides and pixel counts beyond these are taken for corrupt or hostile
    // and never decoded: a block this size is already 64 MiB, and the
    // cropped bitmaps an image becomes keep their offsets in 16 bits.
    static constexpr int kMaxSide = 65535;
    static constexpr int64_t kMaxPixels = int64_t(1) << 24;
    // A source that cannot be read twice and holds more than this is not
    // read into memory: four times the bytes of the largest block.
    static constexpr int kMaxStreamBytes = 256 << 20;
    // True when cels of width x height pixels may be decoded; otherwise
    // writes one line of debugger text naming the kind of file.
    static bool SizeAllowed(int64_t width, int64_t height, int64_t celCount, const char* kind);

private:
    static ImageFormat* CreateFromRegistry(Asset& asset, Search* search);

protected:
    ImageFormat() = default;
    ImageFormat(const ImageFormat&) = delete;
    ImageFormat& operator=(const ImageFormat&) = delete;

    // The whole asset in a new block (free with delete[]), its length in
    // size; null when the asset cannot be opened or is empty. The asset is
    // left closed.
    static uint8_t* ReadWholeAsset(Asset& asset, int& size);
    // Whether the asset starts with the signature; the asset is left closed.
    static bool StartsWith(Asset& asset, const uint8_t* signature, int size);
};
