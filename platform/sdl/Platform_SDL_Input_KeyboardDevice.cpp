#include "platform/sdl/Platform_SDL_Input_KeyboardDevice.h"

#include <cstring>

#include "platform/sdl/Platform_SDL_Input_KeyState.h"

Platform_SDL_Input_KeyboardDevice::Platform_SDL_Input_KeyboardDevice(Platform_SDL_Input_KeyState* keyState)
    : keyState_(keyState)
    , characterCount_(0)
{
    std::memset(charDown_, 0, sizeof(charDown_));
    std::memset(charKey_, 0, sizeof(charKey_));
    std::memset(characters_, 0, sizeof(characters_));
}

bool Platform_SDL_Input_KeyboardDevice::IsKeyDown(int keyCode)
{
    return keyState_->IsKeyDown(keyCode);
}

bool Platform_SDL_Input_KeyboardDevice::IsCharDown(int character)
{
    return charDown_[character & 0xFF] != 0;
}

void Platform_SDL_Input_KeyboardDevice::ClearCharacters()
{
    characterCount_ = 0;
}

int Platform_SDL_Input_KeyboardDevice::GetCharacterCount()
{
    return characterCount_;
}

unsigned char Platform_SDL_Input_KeyboardDevice::GetCharacter(int index)
{
    return index >= 0 && index < characterCount_ ? characters_[index] : 0;
}

void Platform_SDL_Input_KeyboardDevice::OnCharacter(int character, int keyCode)
{
    const int code = character & 0xFF;
    charDown_[code] = 1;
    charKey_[code] = keyCode & 0xFF;
    if (characterCount_ >= kBufferSize) {
        std::memmove(characters_, characters_ + 1, kBufferSize - 1);
        characterCount_ = kBufferSize - 1;
    }
    characters_[characterCount_++] = static_cast<unsigned char>(code);
}

// Every character the key typed is released, not only the lowest: a key may
// have typed several (with and without Shift), and a character left down
// would stay down for good, as later releases of the key would find the
// lower one again.
void Platform_SDL_Input_KeyboardDevice::OnKeyUp(int keyCode)
{
    const int key = keyCode & 0xFF;
    for (int code = 0; code < 256; ++code) {
        if (charKey_[code] == key)
            charDown_[code] = 0;
    }
}
