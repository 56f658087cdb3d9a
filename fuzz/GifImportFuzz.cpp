// Arbitrary bytes as a GIF file, through the GIF decoder only.

#include "fuzz/ImageFuzz.h"
#include "render/ImageFormat_GIF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImageFormat::Register(ImageFormat_GIF::Test, ImageFormat_GIF::Create);
    return FuzzImageImport(data, size);
}
