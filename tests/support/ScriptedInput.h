#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Platform_Input.h"
#include "platform/Platform_Input_KeyboardDevice.h"
#include "platform/Platform_Input_MouseDevice.h"

// Devices whose state the test sets before each update, so that every frame
// of the manager is known exactly.
class ScriptedKeyboard : public Platform_Input_KeyboardDevice {
public:
    bool keys[256] = {};
    bool chars[256] = {};
    std::string typed;
    int clears = 0;

    bool IsKeyDown(int keyCode) override { return keyCode >= 0 && keyCode < 256 && keys[keyCode]; }
    bool IsCharDown(int character) override { return chars[character & 0xFF]; }
    void ClearCharacters() override
    {
        typed.clear();
        ++clears;
    }
    int GetCharacterCount() override { return static_cast<int>(typed.size()); }
    unsigned char GetCharacter(int index) override
    {
        return index >= 0 && index < GetCharacterCount() ? static_cast<unsigned char>(typed[index]) : 0;
    }
};

class ScriptedMouse : public Platform_Input_MouseDevice {
public:
    float x = 0;
    float y = 0;

    void GetPosition(float* outX, float* outY) override
    {
        *outX = x;
        *outY = y;
    }
    bool IsLeftButtonDown() override { return false; }
    bool IsRightButtonDown() override { return false; }
};

// Writes every cursor request as one text: "create WxH at X,Y", "cursor N", "default".
class ScriptedInput : public Platform_Input {
public:
    ScriptedKeyboard keyboard;
    ScriptedMouse mouse;
    std::vector<std::string> calls;
    std::vector<uint16_t> lastColors;
    std::vector<uint8_t> lastAlphas;
    int nextIndex = 1; // what CreateCursor answers; 0 is a failure

    Platform_Input_KeyboardDevice* GetKeyboardDevice() override { return &keyboard; }
    Platform_Input_MouseDevice* GetMouseDevice() override { return &mouse; }
    int CreateCursor(int width, int height, int hotSpotX, int hotSpotY, const uint16_t* colorData,
                     const uint8_t* alphaData) override
    {
        calls.push_back("create " + std::to_string(width) + "x" + std::to_string(height) + " at " +
                        std::to_string(hotSpotX) + "," + std::to_string(hotSpotY));
        lastColors.assign(colorData, colorData + width * height);
        lastAlphas.assign(alphaData, alphaData + width * height);
        return nextIndex;
    }
    void SetCursor(int index) override { calls.push_back("cursor " + std::to_string(index)); }
    void SetDefaultCursor() override { calls.push_back("default"); }
};
