// Arbitrary bytes as a JPG file, through the JPG decoder only.

#include "fuzz/ImageFuzz.h"
#include "render/ImageFormat_JPG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFormat::Register(ImageFormat_JPG::Test, ImageFormat_JPG::Create);
    return FuzzImageImport(data, size);
}
