// Feeds arbitrary bytes, as a bitmap file in memory, to LoadBitmapFrames and
// to the Load of every bitmap class, then draws whatever came out into small
// targets (one of them cropped) in every transformation and writes it back.
// Under the sanitisers any read or write outside a plane or a stream shows.

#include "assets/Asset.h"
#include "assets/StaticBuffer.h"
#include "core/DynamicBuffer.h"
#include "core/LittleEndian.h"
#include "render/BitmapFile.h"
#include "render/BitmapStrip.h"
#include "render/Bitmap_16bit.h"
#include "render/Bitmap_16bitAlphaCrop.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

void Append32(std::vector<uint8_t>& bytes, int32_t value)
{
    bytes.resize(bytes.size() + 4);
    StoreLE32(&bytes[bytes.size() - 4], uint32_t(value));
}

// A 20 x 16 crop bitmap storing only 9 x 7 pixels at (6, 4): drawing into
// it must stay inside those planes.
std::unique_ptr<Bitmap> CroppedTarget()
{
    std::vector<uint8_t> file = {'Q', 'B', 'B', '1', '6', 'B', 'A', 'C'};
    for (int32_t value : {0, 0, 20, 16, 6, 4, 9, 7}) {
        Append32(file, value);
    }
    file.resize(file.size() + 9 * 7 * 3, 0x5A);
    StaticBuffer buffer;
    buffer.size = int32_t(file.size());
    buffer.data = file.data();
    Asset asset(&buffer);
    auto target = std::make_unique<Bitmap_16bitAlphaCrop>();
    target->Load(asset);
    return target;
}

void Exercise(Bitmap& bitmap, Bitmap& opaqueTarget, Bitmap& croppedTarget)
{
    for (int t = 0; t < 6; ++t) {
        for (Bitmap* target : {&opaqueTarget, &croppedTarget}) {
            bitmap.Blit(target, -3, 5, 0xFFFF, 255, t);
            bitmap.Blit(target, 7, -2, 0xF81F, 128, t);
            bitmap.Blit(2, 1, 17, 9, target, 1, 1, 0xFFFF, 200, t);
            bitmap.Copy(target, 4, -2, 0xFFFF, t);
            bitmap.Copy(1, 2, 30, 30, target, -5, 3, 0x07E0, t);
        }
        bitmap.GetPixelAlpha(1, 1, t);
        bitmap.GetPixelColor(2, 3, t);
        bitmap.BlendPixel(0, 0, 0x1234, 100, t);
    }
    bitmap.Fill(-2, -2, 5, 5, 0xABCD, 128);
    bitmap.FillAlpha(1, 1, 3, 3, 77);
    bitmap.Line(-3, 0, 9, 7, 0xFFFF, 255);
    bitmap.Box(0, 0, 4, 4, 0x1111, 255);

    // Writing back a plane of hundreds of megabytes would only make the
    // fuzzer slow; small ones say as much about the writer.
    if (int64_t(bitmap.GetHPitch()) * bitmap.GetVPitch() <= (1 << 16)) {
        DynamicBuffer out;
        Asset written(&out);
        bitmap.WriteData(written);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20)) {
        return 0;
    }
    StaticBuffer buffer;
    buffer.size = int32_t(size);
    buffer.data = data;
    Asset asset(&buffer);

    Bitmap_16bit opaqueTarget(24, 24);
    opaqueTarget.Clear();
    std::unique_ptr<Bitmap> croppedTarget = CroppedTarget();

    std::unique_ptr<BitmapStrip> frames(LoadBitmapFrames(asset));
    for (int i = 0; i < frames->GetCount(); ++i) {
        std::unique_ptr<Bitmap> frame(frames->Get(i));
        Exercise(*frame, opaqueTarget, *croppedTarget);
    }

    for (const BitmapFile::TagRow& row : BitmapFile::Tags) {
        std::unique_ptr<Bitmap> bitmap(row.create());
        bitmap->Load(asset);
        Exercise(*bitmap, opaqueTarget, *croppedTarget);
    }
    return 0;
}
