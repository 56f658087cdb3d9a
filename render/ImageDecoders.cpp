#include "render/ImageDecoders.h"

#include "render/ImageFormat.h"
#include "render/ImageFormat_GIF.h"
#include "render/ImageFormat_JPG.h"
#include "render/ImageFormat_PNG.h"
#include "render/ImageFormat_TGA.h"

void RegisterImageDecoders()
{
    ImageFormat::Register(ImageFormat_TGA::Test, ImageFormat_TGA::Create);
    ImageFormat::Register(ImageFormat_GIF::Test, ImageFormat_GIF::Create);
    ImageFormat::Register(ImageFormat_JPG::Test, ImageFormat_JPG::Create);
    ImageFormat::Register(ImageFormat_PNG::Test, ImageFormat_PNG::Create);
}
