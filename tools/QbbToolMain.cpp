// The process entry of qbbtool: the platform services the loading needs,
// the resource manager and the image formats, then the command.

#include <cstdio>

#include "assets/ResourceManager.h"
#include "platform/Platform.h"
#include "platform/posix/Platform_Posix_FileSystem.h"
#include "render/ImageFormat.h"
#include "render/ImageFormat_GIF.h"
#include "render/ImageFormat_JPG.h"
#include "render/ImageFormat_PNG.h"
#include "render/ImageFormat_TGA.h"
#include "tools/QbbTool.h"
#include "tools/QbbToolOS.h"

int main(int argc, char** argv)
{
    Platform::SetPlatform_OS(new QbbToolOS);
    Platform::SetPlatform_FileSystem(new Platform_Posix_FileSystem);
    // In the application's order: the first test that accepts a file decodes it.
    ImageFormat::Register(ImageFormat_TGA::Test, ImageFormat_TGA::Create);
    ImageFormat::Register(ImageFormat_GIF::Test, ImageFormat_GIF::Create);
    ImageFormat::Register(ImageFormat_JPG::Test, ImageFormat_JPG::Create);
    ImageFormat::Register(ImageFormat_PNG::Test, ImageFormat_PNG::Create);
    int result = 0;
    {
        ResourceManager resources;
        result = QbbTool(stdout, stderr).Run(argc, argv);
    }
    Platform::Shutdown();
    return result;
}
