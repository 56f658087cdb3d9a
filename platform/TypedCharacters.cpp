#include "platform/TypedCharacters.h"

#include <cstring>

#include "core/StringHelpers.h"
#include "platform/PlatformEventListener.h"

TypedCharacters::TypedCharacters()
    : characterCount_(0)
{
    std::memset(charDown_, 0, sizeof(charDown_));
    std::memset(charKey_, 0, sizeof(charKey_));
    std::memset(characters_, 0, sizeof(characters_));
}

bool TypedCharacters::HandleEvent(const char* eventName, const void* eventData)
{
    if (!eventName || !eventData)
        return false;
    if (StrICmp(eventName, "OnWmChar") == 0) {
        const PlatformEvent_Char* data = static_cast<const PlatformEvent_Char*>(eventData);
        OnCharacter(data->character, data->lastKeyDown);
        return true;
    }
    if (StrICmp(eventName, "OnWmKeyUp") == 0) {
        OnKeyUp(static_cast<const PlatformEvent_KeyUp*>(eventData)->keyCode);
        return true;
    }
    return false;
}

void TypedCharacters::OnCharacter(int character, int keyCode)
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
void TypedCharacters::OnKeyUp(int keyCode)
{
    const int key = keyCode & 0xFF;
    for (int code = 0; code < 256; ++code) {
        if (charKey_[code] == key)
            charDown_[code] = 0;
    }
}

bool TypedCharacters::IsCharDown(int character) const
{
    return charDown_[character & 0xFF] != 0;
}

void TypedCharacters::Clear()
{
    characterCount_ = 0;
}

int TypedCharacters::GetCount() const
{
    return characterCount_;
}

unsigned char TypedCharacters::Get(int index) const
{
    return index >= 0 && index < characterCount_ ? characters_[index] : 0;
}
