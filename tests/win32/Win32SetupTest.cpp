#include <gtest/gtest.h>

// Windows Sockets' header before windows.h, which it brings.
#include <winsock2.h>

#include "platform/Platform.h"
#include "platform/PlatformSetup.h"
#include "platform/win32/Platform_Win32_FileSystem.h"
#include "platform/win32/Platform_Win32_Input.h"
#include "platform/win32/Platform_Win32_Network.h"
#include "platform/win32/Platform_Win32_OS.h"
#include "platform/win32/Platform_Win32_Screen.h"
#include "platform/win32/Platform_Win32_Sound.h"
#include "platform/win32/Platform_Win32_Time.h"
#include "tests/support/RecordingOS.h"

namespace {

// The services that exist for Windows, in their slots; the 3-D slot stays
// empty, which every caller tolerates.
TEST(Win32Setup, CreatesTheWindowsServices)
{
    PlatformSetup("-window", 626, 596);
    auto* os = dynamic_cast<Platform_Win32_OS*>(Platform::GetPlatform_OS());
    ASSERT_NE(os, nullptr);
    EXPECT_STREQ(os->GetCommandLineString(), "-window");
    HWND window = os->GetWindowHandle();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_NE(dynamic_cast<Platform_Win32_Time*>(Platform::GetPlatform_Time()), nullptr);
    EXPECT_NE(dynamic_cast<Platform_Win32_Input*>(Platform::GetPlatform_Input()), nullptr);
    EXPECT_NE(dynamic_cast<Platform_Win32_FileSystem*>(Platform::GetPlatform_FileSystem()), nullptr);
    EXPECT_NE(dynamic_cast<Platform_Win32_Sound*>(Platform::GetPlatform_Sound()), nullptr);
    EXPECT_NE(dynamic_cast<Platform_Win32_Screen*>(Platform::GetPlatform_Screen()), nullptr);
    EXPECT_NE(dynamic_cast<Platform_Win32_Network*>(Platform::GetPlatform_Network()), nullptr);
    EXPECT_EQ(Platform::GetPlatform_3D(), nullptr);
    Platform::Shutdown();
    EXPECT_EQ(Platform::GetPlatform_OS(), nullptr);
    EXPECT_FALSE(IsWindow(window)) << "the window goes with its service";
}

// An OS service already in place stays; the input service then has no window.
TEST(Win32Setup, KeepsAnOSServiceAlreadyInPlace)
{
    auto* recording = new RecordingOS;
    Platform::SetPlatform_OS(recording);
    PlatformSetup(nullptr, -1, -1);
    EXPECT_EQ(Platform::GetPlatform_OS(), recording);
    EXPECT_NE(Platform::GetPlatform_Input(), nullptr);
    Platform::Shutdown();
}

} // namespace
