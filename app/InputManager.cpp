#include "app/InputManager.h"

#include <cstring>
#include <new>

#include "platform/Platform.h"
#include "platform/Platform_Input.h"
#include "platform/Platform_Input_KeyboardDevice.h"
#include "platform/Platform_Input_MouseDevice.h"
#include "platform/Platform_Screen.h"
#include "render/Bitmap.h"

namespace {

bool IsKeyCode(int key)
{
    return key >= 0 && key < InputManager::kKeyCount;
}

} // namespace

InputManager::InputManager()
{
    if (Platform_Input* input = Platform::GetPlatform_Input()) {
        keyboardDevice = input->GetKeyboardDevice();
        mouseDevice = input->GetMouseDevice();
    }
    if (keyboardDevice) {
        for (int key = 0; key < kKeyCount; ++key)
            keyStates[key] = keyboardDevice->IsKeyDown(key) ? 1 : 0;
        for (int character = 0; character < 256; ++character)
            charStates[character] = keyboardDevice->IsCharDown(character) ? 1 : 0;
    }
    std::memcpy(previousKeyStates, keyStates, sizeof(keyStates));
    std::memcpy(previousCharStates, charStates, sizeof(charStates));
}

InputManager::~InputManager() = default;

void InputManager::Update()
{
    std::memcpy(previousKeyStates, keyStates, sizeof(keyStates));
    std::memcpy(previousCharStates, charStates, sizeof(charStates));

    if (keyboardDevice) {
        for (int key = 0; key < kKeyCount; ++key)
            keyStates[key] = keyboardDevice->IsKeyDown(key) ? 1 : 0;
        for (int character = 0; character < 256; ++character)
            charStates[character] = keyboardDevice->IsCharDown(character) ? 1 : 0;
        for (int index = 0; index < keyboardDevice->GetCharacterCount(); ++index) {
            // Nothing reads far back: the oldest make room.
            if (typedCharacters.GetCount() >= kMaxTypedCharacters)
                typedCharacters.Remove(0);
            typedCharacters.Add(keyboardDevice->GetCharacter(index));
        }
        keyboardDevice->ClearCharacters();
    }

    if (mouseDevice) {
        mouseDevice->GetPosition(&cursorX, &cursorY);
        if (Platform_Screen* screen = Platform::GetPlatform_Screen()) {
            // A button held outside the window is no click of ours; a drag
            // out of the window ends with a release.
            if (cursorX < 0 || cursorY < 0 || cursorX >= screen->GetWidth() ||
                cursorY >= screen->GetHeight()) {
                keyStates[1] = 0;
                keyStates[2] = 0;
            }
            screen->TransformCursorCoordinates(&cursorX, &cursorY);
        }
    }
}

bool InputManager::IsKeyDown(int key) const
{
    return IsKeyCode(key) && keyStates[key];
}

bool InputManager::WasKeyPressed(int key) const
{
    return IsKeyCode(key) && keyStates[key] && !previousKeyStates[key];
}

bool InputManager::WasKeyReleased(int key) const
{
    return IsKeyCode(key) && !keyStates[key] && previousKeyStates[key];
}

InputFrame InputManager::GetFrame() const
{
    InputFrame frame;
    std::memcpy(frame.keys, keyStates, sizeof(keyStates));
    frame.cursorX = cursorX;
    frame.cursorY = cursorY;
    return frame;
}

void InputManager::SetFrame(const InputFrame& previous, const InputFrame& current)
{
    for (int key = 0; key < kKeyCount; ++key) {
        previousKeyStates[key] = previous.keys[key] ? 1 : 0;
        keyStates[key] = current.keys[key] ? 1 : 0;
    }
    cursorX = current.cursorX;
    cursorY = current.cursorY;
}

bool InputManager::IsCharDown(int character) const
{
    return charStates[character & 0xFF] != 0;
}

bool InputManager::WasCharPressed(int character) const
{
    return charStates[character & 0xFF] && !previousCharStates[character & 0xFF];
}

int InputManager::GetTypedCharacterCount() const
{
    return typedCharacters.GetCount();
}

unsigned char InputManager::GetTypedCharacter(int index) const
{
    return typedCharacters.Get(index);
}

bool InputManager::AddCursor(int id, Bitmap* bitmap, int hotSpotX, int hotSpotY)
{
    Platform_Input* input = Platform::GetPlatform_Input();
    if (!input || !bitmap || id == -1)
        return false;
    const int width = bitmap->GetWidth(0);
    const int height = bitmap->GetHeight(0);
    if (width <= 0 || height <= 0)
        return false;
    // Read through the pixel accessors, so any kind of bitmap (cropped,
    // without an alpha plane) gives its whole logical picture.
    const size_t pixelCount = size_t(width) * size_t(height);
    uint16_t* colors = new (std::nothrow) uint16_t[pixelCount];
    uint8_t* alphas = new (std::nothrow) uint8_t[pixelCount];
    int platformIndex = 0;
    if (colors && alphas) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                colors[size_t(y) * width + x] = bitmap->GetPixelColor(x, y, 0);
                alphas[size_t(y) * width + x] = bitmap->GetPixelAlpha(x, y, 0);
            }
        }
        platformIndex = input->CreateCursor(width, height, hotSpotX, hotSpotY, colors, alphas);
    }
    delete[] colors;
    delete[] alphas;
    if (platformIndex == 0)
        return false;
    cursors.Add({id, platformIndex});
    return true;
}

void InputManager::SetCursor(int id)
{
    for (int i = 0; i < cursors.GetCount(); ++i) {
        const CursorEntry& entry = cursors.Get(i);
        if (entry.id != id)
            continue;
        currentCursor = id;
        if (Platform_Input* input = Platform::GetPlatform_Input())
            input->SetCursor(entry.platformIndex);
    }
}

void InputManager::ShowCursor()
{
    cursorHidden = false;
    ApplyCursor();
}

void InputManager::HideCursor()
{
    cursorHidden = true;
    RefreshCursor();
}

// A hidden cursor stays hidden only in full screen; in a window the flag is
// kept for the next switch to full screen.
void InputManager::RefreshCursor()
{
    Platform_Screen* screen = Platform::GetPlatform_Screen();
    if (!screen || !screen->GetFullscreen() || !cursorHidden) {
        ApplyCursor();
        return;
    }
    if (Platform_Input* input = Platform::GetPlatform_Input())
        input->SetCursor(0);
}

void InputManager::ApplyCursor()
{
    if (currentCursor != -1) {
        SetCursor(currentCursor);
    } else if (Platform_Input* input = Platform::GetPlatform_Input()) {
        input->SetDefaultCursor();
    }
}
