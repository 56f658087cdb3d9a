#pragma once

// The body every image decoder's fuzz target shares: the bytes, as a file in
// memory, go to ImageFormat::Create (with the target's one decoder
// registered) and through an Image into a strip of crop bitmaps, in a few
// cel counts and transformations, and each frame is drawn. Under the
// sanitisers any read or write outside the data or a block shows.

#include "assets/Asset.h"
#include "assets/StaticBuffer.h"
#include "render/Bitmap.h"
#include "render/Bitmap_16bit.h"
#include "render/Image.h"
#include "render/ImageFormat.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Large pictures only make the fuzzer slow: they have been decoded by then,
// and laying out and converting pixels is the same work at any size.
constexpr int64_t kMaxConvertedPixels = int64_t(1) << 16;

inline int FuzzImageImport(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) {
        return 0;
    }
    StaticBuffer buffer;
    buffer.size = int32_t(size);
    buffer.data = data;
    Asset asset(&buffer);

    std::unique_ptr<ImageFormat> format(ImageFormat::Create(asset));
    asset.Close();
    int64_t pixels = 0;
    if (format) {
        pixels = int64_t(format->GetWidth()) * format->GetHeight();
        if (pixels > 0 && pixels <= kMaxConvertedPixels) {
            std::vector<uint32_t> block(static_cast<size_t>(pixels));
            format->CopyPixels(block.data());
        }
        for (int cel = -1; cel <= format->GetCelCount(); ++cel) {
            format->GetCelDelay(cel);
        }
    }

    if (pixels > kMaxConvertedPixels) {
        return 0;
    }
    Bitmap_16bit target(16, 16);
    const struct {
        int celCount;
        Transformation transformation;
    } cases[] = {{1, Transformation_None}, {3, Transformation_Rotate90}, {2, Transformation_MirrorY}};
    for (const auto& c : cases) {
        Image image(c.celCount, c.transformation, asset);
        asset.Close();
        image.GetPixel(image.GetWidth() - 1, image.GetHeight() - 1, image.GetCelCount() - 1);
        BitmapStrip* strip = CreateBitmapStrip(image);
        for (int i = 0; i < strip->GetCount(); ++i) {
            Bitmap* frame = strip->Get(i);
            frame->Blit(&target, -2, -3, 0xFFFF, 200, Transformation_Rotate270);
            delete frame;
        }
        delete strip;
    }
    return 0;
}
