#include "platform/sdl/Platform_SDL_Screen.h"

#include <SDL.h>

#include <cstdio>
#include <new>
#include <string>

#include "core/Diagnostics.h"
#include "platform/Platform.h"
#include "platform/Platform_Time.h"
#include "platform/ScreenDebugFont.h"
#include "platform/sdl/Platform_SDL_OS.h"
#include "platform/sdl/Platform_SDL_Screen_Renderer.h"
#include "platform/sdl/Platform_SDL_Screen_Software.h"
#include "platform/sdl/Platform_SDL_Screen_Surface.h"

namespace {

constexpr int kRenderer = 0;
constexpr int kSoftware = 1;
constexpr int kSurface = 2;
constexpr int kNoTechnology = 3;

// The counter's colour tells which technology shows the picture.
const uint16_t kCounterColors[kNoTechnology] = {0xFFFF, 0xF81F, 0x07FF};
const uint16_t kCounterShadow = 0x0000;

// Raises the change depth for the duration of a technology change, so that
// the size events it causes are ignored.
class ChangeDepthRaise {
public:
    explicit ChangeDepthRaise(int& depth)
        : depth_(depth)
    {
        ++depth_;
    }
    ~ChangeDepthRaise() { --depth_; }

    ChangeDepthRaise(const ChangeDepthRaise&) = delete;
    ChangeDepthRaise& operator=(const ChangeDepthRaise&) = delete;

private:
    int& depth_;
};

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
    , fpsStarted_(false)
    , fpsPreviousTime_(0.0f)
    , fpsAccumulator_(0.0f)
    , fpsFrames_(0)
    , fpsShown_(0)
{
    Platform::RegisterEventListener(this);
    if (os)
        ReadOptions(os->GetCommandLineString());

    SDL_Rect desktop;
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &desktop) != 0)
        return;
    desktopWidth_ = desktop.w;
    desktopHeight_ = desktop.h;
    width_ = screenWidth == -1 ? desktopWidth_ - desktopWidth_ / 6 : screenWidth;
    height_ = screenHeight == -1 ? desktopHeight_ - desktopHeight_ / 6 : screenHeight;
    windowX_ = desktop.x + (desktopWidth_ - width_) / 2;
    windowY_ = desktop.y + (desktopHeight_ - height_) / 2;
}

Platform_SDL_Screen::~Platform_SDL_Screen()
{
    ++changeDepth_;
    technology_.reset();
    Platform::UnregisterEventListener(this);
}

// Tokens are separated by runs of spaces and compared without regard to case.
void Platform_SDL_Screen::ReadOptions(const char* commandLine)
{
    if (!commandLine)
        return;
    std::string line(commandLine);
    size_t start = 0;
    while (start < line.size()) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos)
            end = line.size();
        std::string token = line.substr(start, end - start);
        start = end + 1;
        if (SDL_strcasecmp(token.c_str(), "-window") == 0)
            fullscreen_ = false;
        else if (SDL_strcasecmp(token.c_str(), "-showfps") == 0)
            showFps_ = true;
        else if (SDL_strcasecmp(token.c_str(), "-forceddraw") == 0)
            forceDDraw_ = true;
        else if (SDL_strcasecmp(token.c_str(), "-forcegdi") == 0)
            forceGDI_ = true;
    }
}

void Platform_SDL_Screen::SetWindowSize()
{
    DebugText("SetWindowSize\n");
    if (!window_)
        return;
    // SDL sizes and places the client area itself, borders aside.
    SDL_SetWindowSize(window_, width_, height_);
    SDL_SetWindowPosition(window_, windowX_, windowY_);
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
    initialized_ = true;
    ChangeDepthRaise raise(changeDepth_);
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
    ChangeDepthRaise raise(changeDepth_);
    technology_.reset();
    technologyIndex_ = number;
    if (number >= kNoTechnology)
        return;
    technology_.reset(CreateTechnology(number));
    if (!technology_ || !technology_->Setup())
        FallBack();
    // Switching to or from full screen resizes the window.
    SendOwnSizeEvents();
}

void Platform_SDL_Screen::FallBack()
{
    ChangeDepthRaise raise(changeDepth_);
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
    if (!technology_)
        return;
    // The technologies read width x height pixels; there are none to read.
    if (!colorData || width <= 0 || height <= 0)
        return;
    if (showFps_)
        DrawFramesPerSecond(colorData, width, height);
    if (!technology_->Present(colorData, width, height, modulateColor, backgroundColor)) {
        FallBack();
        Present(colorData, width, height, modulateColor, backgroundColor);
    }
}

// Counts the frames of each second and shows the last second's count, in
// the colour of the technology, over a shadow one pixel down and right.
void Platform_SDL_Screen::DrawFramesPerSecond(uint16_t* colorData, int width, int height)
{
    Platform_Time* time = Platform::GetPlatform_Time();
    if (!time)
        return;
    if (!fpsStarted_) {
        fpsPreviousTime_ = time->GetTime();
        fpsStarted_ = true;
    }
    float now = time->GetTime();
    ++fpsFrames_;
    fpsAccumulator_ += now - fpsPreviousTime_;
    if (fpsAccumulator_ >= 1.0f) {
        fpsAccumulator_ -= 1.0f;
        fpsShown_ = fpsFrames_;
        fpsFrames_ = 0;
    }
    fpsPreviousTime_ = now;

    char text[20];
    std::snprintf(text, sizeof(text), "%02d", fpsShown_);
    ScreenDebugFont::DrawText(colorData, width, height, 6, 6, text, kCounterShadow);
    ScreenDebugFont::DrawText(colorData, width, height, 5, 5, text, kCounterColors[technologyIndex_]);
}

void Platform_SDL_Screen::SetFullscreen(bool fullscreen)
{
    if (fullscreen == fullscreen_)
        return;
    fullscreen_ = fullscreen;
    if (!technology_)
        return;
    ChangeDepthRaise raise(changeDepth_);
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
    ChangeDepthRaise raise(changeDepth_);
    technology_.reset();
    if (!fullscreen_)
        SetWindowSize();
    SetTechnology(technologyIndex_);
}

int Platform_SDL_Screen::GetWidth()
{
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
        if (!focusLost_)
            return;
        focusLost_ = false;
        // Dropped when focus was lost in full screen; also brought back when
        // the program left full screen meanwhile, or it would never return.
        if (!technology_ && technologyIndex_ < kNoTechnology) {
            DebugText("OnGainFocus\n");
            ChangeDepthRaise raise(changeDepth_);
            SetTechnology(technologyIndex_);
        }
        --changeDepth_;
    } else if (SDL_strcasecmp(eventName, "OnLoseFocus") == 0) {
        if (focusLost_)
            return;
        focusLost_ = true;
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
    if (changeDepth_ != 0 || fullscreen_ || restoring_) {
        DebugText("OnWmSize(%d,%d) - DISABLED\n", width, height);
        restoring_ = false;
        return;
    }
    changeDepth_ = 1;
    DebugText("OnWmSize(%d,%d) fullscreen_=%d\n", width, height, 0);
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
