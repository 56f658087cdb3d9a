// Arbitrary bytes as a TGA file, through the TGA decoder only.

#include "fuzz/ImageFuzz.h"
#include "render/ImageFormat_TGA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFormat::Register(ImageFormat_TGA::Test, ImageFormat_TGA::Create);
    return FuzzImageImport(data, size);
}
