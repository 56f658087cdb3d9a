#pragma once

#include <cstdint>

// The typed characters of a keyboard device, fed by the OS window's
// "OnWmChar" and "OnWmKeyUp" events: which characters are down (typed, and
// their key not yet released), and the buffer of characters typed since it
// was last cleared, at most 256, oldest first. Character and key codes are
// reduced to their low 8 bits.
class TypedCharacters {
public:
    TypedCharacters();

    // Takes "OnWmChar" and "OnWmKeyUp" (names compared without regard to
    // case); answers whether the event was one of them.
    bool HandleEvent(const char* eventName, const void* eventData);

    // A character typed by the key keyCode: it is down until that key is
    // released, and joins the buffer, the oldest dropped when it is full.
    void OnCharacter(int character, int keyCode);
    // Releases every character that keyCode typed.
    void OnKeyUp(int keyCode);

    bool IsCharDown(int character) const;
    void Clear();
    int GetCount() const;
    // The character at the index, oldest first; 0 outside the buffer.
    unsigned char Get(int index) const;

private:
    static constexpr int kBufferSize = 256;

    uint8_t charDown_[256];
    int32_t charKey_[256];
    unsigned char characters_[kBufferSize];
    int characterCount_;
};
