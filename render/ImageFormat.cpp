#include "render/ImageFormat.h"

#include "assets/Asset.h"
#include "assets/FormatRegistry.h"
#include "assets/StreamCopy.h"
#include "core/Diagnostics.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

FormatRegistry<ImageFormat>& Registry()
{
    static FormatRegistry<ImageFormat> registry;
    return registry;
}

} // namespace

void ImageFormat::Register(TestFunction test, CreateFunction create)
{
    Registry().Register(test, create);
}

ImageFormat* ImageFormat::Create(Asset& asset, Search* search)
{
    Search ignored;
    Search& outcome = search ? *search : ignored;
    // Every test and decoder opens the asset and reads it from its start. A
    // source that cannot be read twice (a pipe, a terminal) is read once,
    // here, and they all read that copy.
    if (!asset.Open()) {
        outcome = Search::NotOpened;
        return nullptr;
    }
    if (StreamCopy::IsRereadable(asset)) {
        const bool empty = asset.GetSize() == 0;
        asset.Close();
        if (empty) {
            outcome = Search::Empty;
            return nullptr;
        }
        return CreateFromRegistry(asset, &outcome);
    }
    StreamCopy copy;
    const bool read = copy.Read(asset, kMaxStreamBytes);
    asset.Close();
    if (!read) {
        if (copy.IsTooLong()) {
            DebugText("Image stream of more than %d MiB is not imported\n", kMaxStreamBytes >> 20);
        }
        outcome = Search::TooLong;
        return nullptr;
    }
    if (copy.GetBuffer()->size == 0) {
        outcome = Search::Empty;
        return nullptr;
    }
    Asset memory(copy.GetBuffer());
    ImageFormat* format = CreateFromRegistry(memory, &outcome);
    memory.Close();
    return format;
}

ImageFormat* ImageFormat::CreateFromRegistry(Asset& asset, Search* search)
{
    bool accepted = false;
    ImageFormat* format = Registry().Create(asset, &accepted);
    *search = accepted ? Search::Found : Search::NoDecoder;
    return format;
}

int ImageFormat::GetRegisteredCount()
{
    return Registry().GetCount();
}

ImageFormat::TestFunction ImageFormat::GetRegisteredTest(int index)
{
    return Registry().GetTest(index);
}

bool ImageFormat::SizeAllowed(int64_t width, int64_t height, int64_t celCount, const char* kind)
{
    // Each factor is bounded before the product is taken, so it cannot overflow.
    if (width >= 0 && height >= 0 && celCount >= 0 && width <= kMaxSide && height <= kMaxSide &&
        celCount <= kMaxPixels && width * height * celCount <= kMaxPixels) {
        return true;
    }
    DebugText("%s image of %lld x %lld pixels in %lld cels is too large to import\n",
              kind,
              static_cast<long long>(width),
              static_cast<long long>(height),
              static_cast<long long>(celCount));
    return false;
}

bool ImageFormat::StartsWith(Asset& asset, const uint8_t* signature, int size)
{
    if (!asset.Open()) {
        return false;
    }
    uint8_t start[16] = {};
    const bool starts = size <= int(sizeof(start)) && asset.Read(start, size) == size &&
        std::memcmp(start, signature, size_t(size)) == 0;
    asset.Close();
    return starts;
}

uint8_t* ImageFormat::ReadWholeAsset(Asset& asset, int& size)
{
    size = asset.GetSize();
    if (size <= 0 || !asset.Open()) {
        size = 0;
        return nullptr;
    }
    uint8_t* bytes = new (std::nothrow) uint8_t[size_t(size)];
    if (bytes) {
        // A file that shrank since GetSize leaves only what it still holds.
        size = asset.Read(bytes, size);
    }
    asset.Close();
    if (!bytes || size <= 0) {
        delete[] bytes;
        size = 0;
        return nullptr;
    }
    return bytes;
}
