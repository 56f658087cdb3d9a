/*
 * Shows the engine's picture in the SDL main window through one of three display technologies,
 * tried in a fixed order: renderer, then software, then surface, then none. The first Present
 * sizes the window, builds the technology the options choose and shows the window; a technology
 * that fails to set up or to present is replaced by the next one in the chain. changeDepth_ counts
 * the screen's own changes in progress; while it is non-zero, or in full screen, or right after a
 * restore, OnWmSize ignores size events. Losing focus raises the count until focus returns and, in
 * full screen, drops the technology; regaining focus rebuilds it.
 */
#include "platform/sdl/Platform_SDL_Screen.h"

#include <SDL.h>

#include <new>

#include "core/Diagnostics.h"
#include "platform/Platform.h"
#include "platform/ScreenChangeDepth.h"
#include "platform/ScreenOptions.h"
#include "platform/sdl/Platform_SDL_OS.h"
#include "platform/sdl/Platform_SDL_Screen_Renderer.h"
#include "platform/sdl/Platform_SDL_Screen_Software.h"
#include "platform/sdl/Platform_SDL_Screen_Surface.h"

namespace {

// Both the order of the fallback chain and the index kept in technologyIndex_; kNoTechnology marks
// a chain that has run out.
constexpr int kRenderer = 0;
constexpr int kSoftware = 1;
constexpr int kSurface = 2;
constexpr int kNoTechnology = 3;

} // namespace

Platform_SDL_Screen::Platform_SDL_Screen(Platform_SDL_OS* os, int screenWidth, int screenHeight)
    : os_(os)
    , window_(os ? os->GetWindow() : nullptr)
    , technologyIndex_(kNoTechnology)
    , fullscreen_(true)
    , windowX_(0)
    , windowY_(0)
    , width_(0)
    , height_(0)
    , desktopWidth_(0)
    , desktopHeight_(0)
    , changeDepth_(0)
    , showFps_(false)
    , interpolationMode_(true)
    , restoring_(false)
    , forceDDraw_(false)
    , forceGDI_(false)
    , initialized_(false)
    , focusLost_(false)
{
    Platform::RegisterEventListener(this);
    if (os) {
        ScreenOptions options = ScreenOptions::Read(os->GetCommandLineString());
        fullscreen_ = !options.window;
        showFps_ = options.showFps;
        forceDDraw_ = options.forceDDraw;
        forceGDI_ = options.forceGDI;
    }

    SDL_Rect desktop;
    // A negative display index falls back to display 0; if its bounds cannot be read, every size
    // stays 0.
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &desktop) != 0)
        return;
    desktopWidth_ = desktop.w;
    desktopHeight_ = desktop.h;
    // -1 takes five sixths of the desktop, centred on it: a 1920 x 1080 desktop gives 1600 x 900
    // at desktop.x + 160, desktop.y + 90.
    width_ = screenWidth == -1 ? desktopWidth_ - desktopWidth_ / 6 : screenWidth;
    height_ = screenHeight == -1 ? desktopHeight_ - desktopHeight_ / 6 : screenHeight;
    windowX_ = desktop.x + (desktopWidth_ - width_) / 2;
    windowY_ = desktop.y + (desktopHeight_ - height_) / 2;
}

Platform_SDL_Screen::~Platform_SDL_Screen()
{
    // Raised and never lowered, so that size events sent while the technology is torn down are
    // ignored.
    ++changeDepth_;
    technology_.reset();
    Platform::UnregisterEventListener(this);
}

void Platform_SDL_Screen::SetWindowSize()
{
    DebugText("SetWindowSize\n");
    if (!window_)
        return;
    // SDL sizes and places the client area itself, borders aside.
    SDL_SetWindowSize(window_, width_, height_);
    SDL_SetWindowPosition(window_, windowX_, windowY_);
    // Delivers the size events SDL has queued for this move and resize while the caller's change
    // depth is still raised, so OnWmSize drops them.
    SendOwnSizeEvents();
}

void Platform_SDL_Screen::SendOwnSizeEvents()
{
    if (os_)
        os_->SendQueuedSizeEvents();
}

// Wine runs Windows programs only, so here the options alone choose where
// the chain starts.
void Platform_SDL_Screen::FirstPresent()
{
    // Set first so this setup runs on the first Present only, even if a technology fails.
    initialized_ = true;
    ScreenChangeDepth raise(changeDepth_);
    if (!GetFullscreen())
        SetWindowSize();
    if (forceDDraw_)
        SetTechnology(kSoftware);
    else if (forceGDI_)
        SetTechnology(kSurface);
    else
        SetTechnology(kRenderer);
    if (window_)
        SDL_ShowWindow(window_);
}

Platform_SDL_Screen_Technology* Platform_SDL_Screen::CreateTechnology(int number)
{
    Platform_SDL_Screen_Technology* technology = nullptr;
    switch (number) {
    case kRenderer:
        // The renderer takes the interpolation mode at construction; the other two get it through
        // the call after the switch.
        return new (std::nothrow) Platform_SDL_Screen_Renderer(
            window_, GetFullscreen(), GetWidth(), GetHeight(), GetInterpolationMode());
    case kSoftware:
        technology = new (std::nothrow)
            Platform_SDL_Screen_Software(window_, GetFullscreen(), GetWidth(), GetHeight());
        break;
    default:
        technology =
            new (std::nothrow) Platform_SDL_Screen_Surface(window_, GetFullscreen(), GetWidth(), GetHeight());
        break;
    }
    if (technology)
        technology->SetInterpolationMode(GetInterpolationMode());
    return technology;
}

void Platform_SDL_Screen::SetTechnology(int number)
{
    ScreenChangeDepth raise(changeDepth_);
    technology_.reset();
    technologyIndex_ = number;
    if (number >= kNoTechnology)
        return;
    technology_.reset(CreateTechnology(number));
    // A failed allocation (null from the nothrow new) and a failed Setup both move on to the next
    // technology.
    if (!technology_ || !technology_->Setup())
        FallBack();
    // Switching to or from full screen resizes the window.
    SendOwnSizeEvents();
}

void Platform_SDL_Screen::FallBack()
{
    ScreenChangeDepth raise(changeDepth_);
    // Each failure moves one step on: a renderer whose Setup fails gives SetTechnology(1), a
    // failing software technology SetTechnology(2), a failing surface leaves index 3 and no
    // technology.
    int number = technologyIndex_;
    DebugText("Method failed for technology %d, falling back on technology %d\n", number, number + 1);
    technology_.reset();
    if (number + 1 < kNoTechnology)
        SetTechnology(number + 1);
    else
        technologyIndex_ = kNoTechnology;
}

void Platform_SDL_Screen::Present(uint16_t* colorData, int width, int height, uint16_t modulateColor,
                                  uint16_t backgroundColor)
{
    if (!initialized_)
        FirstPresent();
    // Nothing is shown once the chain has run out, or while focus is lost in full screen.
    if (!technology_)
        return;
    // The technologies read width x height pixels; there are none to read.
    if (!colorData || width <= 0 || height <= 0)
        return;
    if (showFps_)
        frameCounter_.Draw(colorData, width, height, technologyIndex_);
    if (!technology_->Present(colorData, width, height, modulateColor, backgroundColor)) {
        FallBack();
        // The retry ends, because each failure moves the index on until FallBack leaves no
        // technology and the check above returns.
        Present(colorData, width, height, modulateColor, backgroundColor);
    }
}

void Platform_SDL_Screen::SetFullscreen(bool fullscreen)
{
    if (fullscreen == fullscreen_)
        return;
    fullscreen_ = fullscreen;
    if (!technology_)
        return;
    ScreenChangeDepth raise(changeDepth_);
    // The technology leaves full screen as it goes.
    RebuildTechnology();
    // As the Windows service does for DirectDraw, whose display mode change
    // can move the window: the window is placed once more.
    if (technologyIndex_ == kSoftware && !fullscreen_)
        SetWindowSize();
}

bool Platform_SDL_Screen::GetFullscreen()
{
    return fullscreen_;
}

void Platform_SDL_Screen::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
    if (technology_)
        RebuildTechnology();
}

void Platform_SDL_Screen::RebuildTechnology()
{
    ScreenChangeDepth raise(changeDepth_);
    technology_.reset();
    // In a window the window takes its new size before the technology is made for it.
    if (!fullscreen_)
        SetWindowSize();
    SetTechnology(technologyIndex_);
}

int Platform_SDL_Screen::GetWidth()
{
    // In full screen the technologies work at the desktop's size, whatever size the window was
    // given.
    return fullscreen_ ? desktopWidth_ : width_;
}

int Platform_SDL_Screen::GetHeight()
{
    return fullscreen_ ? desktopHeight_ : height_;
}

void Platform_SDL_Screen::SetInterpolationMode(bool interpolate)
{
    if (interpolate == interpolationMode_)
        return;
    interpolationMode_ = interpolate;
    if (technology_)
        technology_->SetInterpolationMode(interpolate);
}

bool Platform_SDL_Screen::GetInterpolationMode()
{
    return interpolationMode_;
}

void Platform_SDL_Screen::TransformCursorCoordinates(float* x, float* y)
{
    if (technology_)
        technology_->TransformCursorCoordinates(x, y);
}

void Platform_SDL_Screen::OnEvent(const char* eventName, void* eventData)
{
    if (!eventName)
        return;
    if (SDL_strcasecmp(eventName, "OnGainFocus") == 0) {
        // Only the first gain after a loss counts; it lowers the depth that the loss raised.
        if (!focusLost_)
            return;
        focusLost_ = false;
        // Dropped when focus was lost in full screen; also brought back when
        // the program left full screen meanwhile, or it would never return.
        if (!technology_ && technologyIndex_ < kNoTechnology) {
            DebugText("OnGainFocus\n");
            ScreenChangeDepth raise(changeDepth_);
            SetTechnology(technologyIndex_);
        }
        --changeDepth_;
    } else if (SDL_strcasecmp(eventName, "OnLoseFocus") == 0) {
        if (focusLost_)
            return;
        focusLost_ = true;
        // Held up until focus returns, so no size event changes the screen while the program is
        // inactive.
        ++changeDepth_;
        // Gives the screen back to the other programs.
        if (fullscreen_ && technology_) {
            DebugText("OnLoseFocus\n");
            technology_.reset();
        }
    } else if (SDL_strcasecmp(eventName, "OnRestore") == 0) {
        restoring_ = true;
    } else if (SDL_strcasecmp(eventName, "OnWmSize") == 0) {
        if (const auto* size = static_cast<const PlatformEvent_Size*>(eventData))
            OnWmSize(size->width, size->height);
    }
}

void Platform_SDL_Screen::OnWmSize(int width, int height)
{
    // A restore's size event is ignored once, and restoring_ is cleared by whichever event is
    // ignored next.
    if (changeDepth_ != 0 || fullscreen_ || restoring_) {
        DebugText("OnWmSize(%d,%d) - DISABLED\n", width, height);
        restoring_ = false;
        return;
    }
    // Set rather than raised, as the depth was zero to get here; lowered again at the end, so the
    // technology rebuilt below ignores the size events of its own.
    changeDepth_ = 1;
    DebugText("OnWmSize(%d,%d) fullscreen_=%d\n", width, height, 0);
    // A software technology that was dropped is rebuilt before the size is taken.
    if (technologyIndex_ == kSoftware && !technology_)
        SetTechnology(kSoftware);
    width_ = width;
    height_ = height;
    // Rebuilt for the new client area; the picture keeps its own size.
    if (!fullscreen_ && technology_) {
        technology_.reset();
        SetTechnology(technologyIndex_);
    }
    --changeDepth_;
}
