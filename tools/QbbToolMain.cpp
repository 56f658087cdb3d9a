// The process entry of qbbtool: the platform services the loading needs
// (the system's file system), the resource manager, the image and music
// formats, then the command.

#include <cstdio>

#include "assets/ResourceManager.h"
#include "audio/MusicDecoders.h"
#include "platform/Platform.h"
#include "render/ImageDecoders.h"
#include "tools/QbbTool.h"
#include "tools/QbbToolOS.h"
#ifdef _WIN32
#include "platform/win32/Platform_Win32_FileSystem.h"
using SystemFileSystem = Platform_Win32_FileSystem;
#else
#include "platform/posix/Platform_Posix_FileSystem.h"
using SystemFileSystem = Platform_Posix_FileSystem;
#endif

int main(int argc, char** argv)
{
    QbbToolOS* os = new QbbToolOS;
    Platform::SetPlatform_OS(os);
    Platform::SetPlatform_FileSystem(new SystemFileSystem);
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
