#include "platform/win32/Platform_Win32_Setup.h"

#include <new>

#include "platform/Platform.h"
#include "platform/Platform3DSetup.h"
#include "platform/PlatformSetup.h"
#include "platform/win32/Platform_Win32_3D.h"
#include "platform/win32/Platform_Win32_FileSystem.h"
#include "platform/win32/Platform_Win32_Input.h"
#include "platform/win32/Platform_Win32_Network.h"
#include "platform/win32/Platform_Win32_OS.h"
#include "platform/win32/Platform_Win32_Screen.h"
#include "platform/win32/Platform_Win32_Sound.h"
#include "platform/win32/Platform_Win32_Time.h"

// A failed allocation hands null to the registry, which leaves the slot
// empty; so does a service not yet written for Windows, which every caller
// tolerates.
void Platform_Win32_Setup(HINSTANCE instance, const char* commandLine, int screenWidth, int screenHeight)
{
    Platform::SetPlatform_OS(new (std::nothrow) Platform_Win32_OS(instance, commandLine));
    // The registry keeps an OS service it already had and deletes the new
    // one: the window is the current service's (none if it is not Windows').
    Platform_Win32_OS* os = dynamic_cast<Platform_Win32_OS*>(Platform::GetPlatform_OS());
    Platform::SetPlatform_Time(new (std::nothrow) Platform_Win32_Time);
    // The sound service reads its switches from whichever OS service the
    // registry holds; it cooperates with the window when there is one.
    Platform::SetPlatform_Sound(new (std::nothrow) Platform_Win32_Sound(
        Platform::GetPlatform_OS(), os ? os->GetWindowHandle() : nullptr));
    Platform::SetPlatform_Input(new (std::nothrow) Platform_Win32_Input(os));
    Platform::SetPlatform_Screen(new (std::nothrow) Platform_Win32_Screen(os, screenWidth, screenHeight));
    Platform::SetPlatform_FileSystem(new (std::nothrow) Platform_Win32_FileSystem);
    Platform::SetPlatform_Network(new (std::nothrow) Platform_Win32_Network);
}

void PlatformSetup(const char* commandLine, int screenWidth, int screenHeight)
{
    Platform_Win32_Setup(GetModuleHandleA(nullptr), commandLine, screenWidth, screenHeight);
}

Device3D* PlatformCreate3D(int width, int height)
{
    auto* os = dynamic_cast<Platform_Win32_OS*>(Platform::GetPlatform_OS());
    return os ? new (std::nothrow) Platform_Win32_3D(os, width, height) : nullptr;
}
