// Arbitrary bytes as a PNG file, through the PNG decoder only.

#include "fuzz/ImageFuzz.h"
#include "render/ImageFormat_PNG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFormat::Register(ImageFormat_PNG::Test, ImageFormat_PNG::Create);
    return FuzzImageImport(data, size);
}
