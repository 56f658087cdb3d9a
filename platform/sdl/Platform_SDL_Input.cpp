#include "platform/sdl/Platform_SDL_Input.h"

#include <new>

#include "core/Diagnostics.h"
#include "platform/CursorPicture.h"
#include "platform/Platform.h"
#include "platform/sdl/Platform_SDL_Input_KeyboardDevice.h"
#include "platform/sdl/Platform_SDL_Input_MouseDevice.h"
#include "platform/sdl/Platform_SDL_OS.h"

Platform_SDL_Input::Platform_SDL_Input(Platform_SDL_OS* os)
    : window_(os ? os->GetWindow() : nullptr)
    , keyboard_(nullptr)
    , mouse_(nullptr)
    , cursorCount_(0)
    , cursors_()
    , defaultCursor_(SDL_GetDefaultCursor())
    , shownCursor_(nullptr)
{
    Platform::RegisterEventListener(this);
}

Platform_SDL_Input::~Platform_SDL_Input()
{
    delete keyboard_;
    delete mouse_;
    Platform::UnregisterEventListener(this);
    // The OS service keeps the shape last sent; it must not be one freed here.
    bool showingOwnShape = false;
    for (int i = 0; i < cursorCount_; ++i)
        showingOwnShape = showingOwnShape || shownCursor_ == cursors_[i];
    if (showingOwnShape)
        ShowCursor(defaultCursor_);
    for (int i = 0; i < cursorCount_; ++i)
        SDL_FreeCursor(cursors_[i]);
    // The default cursor belongs to SDL.
}

Platform_Input_KeyboardDevice* Platform_SDL_Input::GetKeyboardDevice()
{
    if (!keyboard_)
        keyboard_ = new (std::nothrow) Platform_SDL_Input_KeyboardDevice(&keyState_);
    return keyboard_;
}

Platform_Input_MouseDevice* Platform_SDL_Input::GetMouseDevice()
{
    if (!mouse_)
        mouse_ = new (std::nothrow) Platform_SDL_Input_MouseDevice(window_, &keyState_);
    return mouse_;
}

int Platform_SDL_Input::CreateCursor(int width, int height, int hotSpotX, int hotSpotY,
                                     const uint16_t* colorData, const uint8_t* alphaData)
{
    if (cursorCount_ >= kMaxCursors)
        return 0;
    if (!CursorPicture::Check(width, height, colorData, alphaData))
        return 0;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        DebugText("Couldn't create cursor: SDL_CreateRGBSurfaceWithFormat failed: %s\n", SDL_GetError());
        return 0;
    }
    CursorPicture::Convert(width,
                           height,
                           colorData,
                           alphaData,
                           static_cast<uint32_t*>(surface->pixels),
                           size_t(surface->pitch) / sizeof(uint32_t));
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotSpotX, hotSpotY);
    SDL_FreeSurface(surface);
    if (!cursor) {
        DebugText("Couldn't create cursor: SDL_CreateColorCursor failed: %s\n", SDL_GetError());
        return 0;
    }
    cursors_[cursorCount_++] = cursor;
    return cursorCount_;
}

void Platform_SDL_Input::SetCursor(int index)
{
    ShowCursor(index >= 1 && index <= cursorCount_ ? cursors_[index - 1] : nullptr);
}

void Platform_SDL_Input::SetDefaultCursor()
{
    ShowCursor(defaultCursor_);
}

void Platform_SDL_Input::ShowCursor(SDL_Cursor* cursor)
{
    if (cursor) {
        SDL_SetCursor(cursor);
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        SDL_ShowCursor(SDL_DISABLE);
    }
    shownCursor_ = cursor;
    Platform::SendEvent("SetCursor", cursor);
}

void Platform_SDL_Input::OnEvent(const char* eventName, void* eventData)
{
    if (keyboard_)
        keyboard_->HandleEvent(eventName, eventData);
}
