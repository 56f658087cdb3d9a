#include "platform/sdl/Platform_SDL_Input_KeyboardDevice.h"

#include "platform/sdl/Platform_SDL_Input_KeyState.h"

Platform_SDL_Input_KeyboardDevice::Platform_SDL_Input_KeyboardDevice(Platform_SDL_Input_KeyState* keyState)
    : keyState_(keyState)
{ }

bool Platform_SDL_Input_KeyboardDevice::IsKeyDown(int keyCode)
{
    return keyState_->IsKeyDown(keyCode);
}

bool Platform_SDL_Input_KeyboardDevice::IsCharDown(int character)
{
    return characters_.IsCharDown(character);
}

void Platform_SDL_Input_KeyboardDevice::ClearCharacters()
{
    characters_.Clear();
}

int Platform_SDL_Input_KeyboardDevice::GetCharacterCount()
{
    return characters_.GetCount();
}

unsigned char Platform_SDL_Input_KeyboardDevice::GetCharacter(int index)
{
    return characters_.Get(index);
}

void Platform_SDL_Input_KeyboardDevice::HandleEvent(const char* eventName, const void* eventData)
{
    characters_.HandleEvent(eventName, eventData);
}
