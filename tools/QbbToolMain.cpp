// The process entry of qbbtool: the platform services the loading needs,
// the resource manager, the image and music formats, then the command.

#include <cstdio>

#include "assets/ResourceManager.h"
#include "audio/MusicDecoders.h"
#include "platform/Platform.h"
#include "platform/posix/Platform_Posix_FileSystem.h"
#include "render/ImageDecoders.h"
#include "tools/QbbTool.h"
#include "tools/QbbToolOS.h"

int main(int argc, char** argv)
{
    QbbToolOS* os = new QbbToolOS;
    Platform::SetPlatform_OS(os);
    Platform::SetPlatform_FileSystem(new Platform_Posix_FileSystem);
    RegisterMusicDecoders();
    RegisterImageDecoders();
    int result = 0;
    {
        ResourceManager resources;
        result = QbbTool(stdout, stderr, *os).Run(argc, argv);
    }
    Platform::Shutdown();
    return result;
}
