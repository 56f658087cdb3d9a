/*
 * Provides the Windows keyboard. Key states come from GetAsyncKeyState, and only while the OS
 * service exists and has the focus. Typed characters live in a TypedCharacters buffer: the input
 * service fills it through HandleEvent, and the game reads and clears it.
 */
#include "platform/win32/Platform_Win32_Input_KeyboardDevice.h"

#include <windows.h>

#include "platform/Platform.h"
#include "platform/Platform_OS.h"

bool Platform_Win32_Input_KeyboardDevice::IsAsyncKeyDown(int keyCode)
{
    Platform_OS* os = Platform::GetPlatform_OS();
    if (!os || !os->HasFocus())
        return false;
    // Any set bit counts as down, the bit for pressed since the previous query included.
    return GetAsyncKeyState(keyCode) != 0;
}

bool Platform_Win32_Input_KeyboardDevice::IsKeyDown(int keyCode)
{
    return IsAsyncKeyDown(keyCode);
}

bool Platform_Win32_Input_KeyboardDevice::IsCharDown(int character)
{
    return characters_.IsCharDown(character);
}

void Platform_Win32_Input_KeyboardDevice::ClearCharacters()
{
    characters_.Clear();
}

int Platform_Win32_Input_KeyboardDevice::GetCharacterCount()
{
    return characters_.GetCount();
}

unsigned char Platform_Win32_Input_KeyboardDevice::GetCharacter(int index)
{
    return characters_.Get(index);
}

void Platform_Win32_Input_KeyboardDevice::HandleEvent(const char* eventName, const void* eventData)
{
    characters_.HandleEvent(eventName, eventData);
}
