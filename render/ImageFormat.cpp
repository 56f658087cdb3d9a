#include "render/ImageFormat.h"

#include "assets/Asset.h"
#include "core/Array.h"
#include "core/Diagnostics.h"

#include <cstddef>
#include <new>

namespace {

struct FormatEntry {
    ImageFormat::TestFunction test = nullptr;
    ImageFormat::CreateFunction create = nullptr;
};

Array<FormatEntry>& Registry()
{
    static Array<FormatEntry> registry(4);
    return registry;
}

} // namespace

void ImageFormat::Register(TestFunction test, CreateFunction create)
{
    Array<FormatEntry>& registry = Registry();
    for (int i = 0; i < registry.GetCount(); ++i) {
        if (registry.Get(i).test == test && registry.Get(i).create == create) {
            return;
        }
    }
    registry.Add(FormatEntry{test, create});
}

ImageFormat* ImageFormat::Create(Asset& asset)
{
    Array<FormatEntry>& registry = Registry();
    for (int i = 0; i < registry.GetCount(); ++i) {
        const FormatEntry& entry = registry.Get(i);
        if (entry.test(asset)) {
            return entry.create(asset);
        }
    }
    return nullptr;
}

int ImageFormat::GetRegisteredCount()
{
    return Registry().GetCount();
}

ImageFormat::TestFunction ImageFormat::GetRegisteredTest(int index)
{
    return Registry().Get(index).test;
}

bool ImageFormat::SizeAllowed(int64_t width, int64_t height, int64_t celCount, const char* kind)
{
    // Each factor is bounded before the product is taken, so it cannot overflow.
    if (width >= 0 && height >= 0 && celCount >= 0 && width <= MaxSide && height <= MaxSide &&
        celCount <= MaxPixels && width * height * celCount <= MaxPixels) {
        return true;
    }
    DebugText("%s image of %lld x %lld pixels in %lld cels is too large to import\n",
              kind,
              static_cast<long long>(width),
              static_cast<long long>(height),
              static_cast<long long>(celCount));
    return false;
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
