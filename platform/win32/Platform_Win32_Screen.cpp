/*
 * Draws the window's picture through one of three technologies, tried in the order Direct3D 9,
 * DirectDraw, GDI; each failure in setup or presenting moves on to the next until none is left.
 * The first Present chooses and builds the technology and shows the window. Changes of size, full
 * screen and focus tear the technology down and build the same one again. changeDepth_ counts the
 * changes under way, and OnWmSize acts only while it is zero, so size messages caused by this
 * class's own changes are ignored.
 */
#include "platform/win32/Platform_Win32_Screen.h"

#include <new>

#include "core/Diagnostics.h"
#include "core/StringHelpers.h"
#include "platform/Platform.h"
#include "platform/ScreenChangeDepth.h"
#include "platform/ScreenOptions.h"
#include "platform/win32/Platform_Win32_OS.h"
#include "platform/win32/Platform_Win32_Screen_D3D9.h"
#include "platform/win32/Platform_Win32_Screen_DDraw.h"
#include "platform/win32/Platform_Win32_Screen_GDI.h"
#include "platform/win32/Platform_Win32_Wine.h"

namespace {

// The numbers give the fallback order; FallBack moves from one to the next, and kNoTechnology
// means none is left.
constexpr int kD3D9 = 0;
constexpr int kDDraw = 1;
constexpr int kGDI = 2;
constexpr int kNoTechnology = 3;

} // namespace

Platform_Win32_Screen::Platform_Win32_Screen(Platform_Win32_OS* os, int screenWidth, int screenHeight)
    : os_(os)
    , window_(os ? os->GetWindowHandle() : nullptr)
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

    RECT desktop;
    if (!GetWindowRect(GetDesktopWindow(), &desktop))
        return;
    desktopWidth_ = desktop.right - desktop.left;
    desktopHeight_ = desktop.bottom - desktop.top;
    // A size of -1 takes five sixths of the desktop, centred: on a 1920 x 1080 desktop that is
    // 1600 x 900 at (160, 90). If the desktop rectangle cannot be read, every size stays 0.
    width_ = screenWidth == -1 ? desktopWidth_ - desktopWidth_ / 6 : screenWidth;
    height_ = screenHeight == -1 ? desktopHeight_ - desktopHeight_ / 6 : screenHeight;
    windowX_ = (desktopWidth_ - width_) / 2;
    windowY_ = (desktopHeight_ - height_) / 2;
}

Platform_Win32_Screen::~Platform_Win32_Screen()
{
    // Raised so that OnWmSize ignores any size message the teardown causes.
    ++changeDepth_;
    technology_.reset();
    Platform::UnregisterEventListener(this);
}

void Platform_Win32_Screen::SetWindowSize()
{
    DebugText("SetWindowSize\n");
    if (os_)
        os_->PlaceWindow(windowX_, windowY_, width_, height_);
}

// Wine draws DirectDraw well and Direct3D 9 only where it has OpenGL, so
// under Wine the chain starts at DirectDraw.
void Platform_Win32_Screen::FirstPresent()
{
    // Set first, so this runs once even when every technology fails.
    initialized_ = true;
    ScreenChangeDepth raise(changeDepth_);
    if (!GetFullscreen())
        SetWindowSize();
    if (forceDDraw_ || IsRunningUnderWine())
        SetTechnology(kDDraw);
    else if (forceGDI_)
        SetTechnology(kGDI);
    else
        SetTechnology(kD3D9);
    // Shown only after the technology is chosen, and shown even when none could be made.
    if (window_)
        ShowWindow(window_, SW_SHOW);
}

Platform_Win32_Screen_Technology* Platform_Win32_Screen::CreateTechnology(int number)
{
    Platform_Win32_Screen_Technology* technology = nullptr;
    switch (number) {
    case kD3D9:
        // Direct3D 9 takes the interpolation mode in its constructor; the others are told it after
        // construction.
        return new (std::nothrow) Platform_Win32_Screen_D3D9(
            window_, GetFullscreen(), GetWidth(), GetHeight(), GetInterpolationMode());
    case kDDraw:
        technology =
            new (std::nothrow) Platform_Win32_Screen_DDraw(window_, GetFullscreen(), GetWidth(), GetHeight());
        break;
    default:
        technology =
            new (std::nothrow) Platform_Win32_Screen_GDI(window_, GetFullscreen(), GetWidth(), GetHeight());
        break;
    }
    if (technology)
        technology->SetInterpolationMode(GetInterpolationMode());
    return technology;
}

void Platform_Win32_Screen::SetTechnology(int number)
{
    ScreenChangeDepth raise(changeDepth_);
    // The old technology is released before the new one is made, so two never hold the window at
    // once.
    technology_.reset();
    technologyIndex_ = number;
    if (number >= kNoTechnology)
        return;
    technology_.reset(CreateTechnology(number));
    // A failed allocation or setup moves on through FallBack, which calls back here with the next
    // number.
    if (!technology_ || !technology_->Setup())
        FallBack();
}

void Platform_Win32_Screen::FallBack()
{
    ScreenChangeDepth raise(changeDepth_);
    int number = technologyIndex_;
    DebugText("Method failed for technology %d, falling back on technology %d\n", number, number + 1);
    technology_.reset();
    // From GDI (2) the next number is 3, which is not below kNoTechnology, so no technology
    // remains and Present returns early from then on.
    if (number + 1 < kNoTechnology)
        SetTechnology(number + 1);
    else
        technologyIndex_ = kNoTechnology;
}

void Platform_Win32_Screen::Present(uint16_t* colorData, int width, int height, uint16_t modulateColor,
                                    uint16_t backgroundColor)
{
    if (!initialized_)
        FirstPresent();
    if (!technology_)
        return;
    // The technologies read width x height pixels; there are none to read.
    if (!colorData || width <= 0 || height <= 0)
        return;
    // The counter is drawn into the caller's pixels, with the technology number, before they are
    // handed over.
    if (showFps_)
        frameCounter_.Draw(colorData, width, height, technologyIndex_);
    if (!technology_->Present(colorData, width, height, modulateColor, backgroundColor)) {
        FallBack();
        // The retry ends: each failure advances technologyIndex_, and at kNoTechnology technology_
        // is null.
        Present(colorData, width, height, modulateColor, backgroundColor);
    }
}

void Platform_Win32_Screen::SetFullscreen(bool fullscreen)
{
    if (fullscreen == fullscreen_)
        return;
    fullscreen_ = fullscreen;
    // Without a technology only the flag changes; the next technology made reads it through
    // GetFullscreen.
    if (!technology_)
        return;
    ScreenChangeDepth raise(changeDepth_);
    // The technology leaves full screen as it goes.
    RebuildTechnology();
    // DirectDraw's display mode change can move the window: it is placed
    // once more.
    if (technologyIndex_ == kDDraw && !fullscreen_)
        SetWindowSize();
}

bool Platform_Win32_Screen::GetFullscreen()
{
    return fullscreen_;
}

void Platform_Win32_Screen::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
    if (technology_)
        RebuildTechnology();
}

void Platform_Win32_Screen::RebuildTechnology()
{
    ScreenChangeDepth raise(changeDepth_);
    // Released before the window is resized, so the resize happens with nothing attached; the same
    // technology number is then built again and falls back if it fails.
    technology_.reset();
    if (!fullscreen_)
        SetWindowSize();
    SetTechnology(technologyIndex_);
}

int Platform_Win32_Screen::GetWidth()
{
    // Full screen uses the desktop's size; width_ and height_ are kept for the window.
    return fullscreen_ ? desktopWidth_ : width_;
}

int Platform_Win32_Screen::GetHeight()
{
    return fullscreen_ ? desktopHeight_ : height_;
}

void Platform_Win32_Screen::SetInterpolationMode(bool interpolate)
{
    if (interpolate == interpolationMode_)
        return;
    interpolationMode_ = interpolate;
    // A technology made later gets the mode from CreateTechnology.
    if (technology_)
        technology_->SetInterpolationMode(interpolate);
}

bool Platform_Win32_Screen::GetInterpolationMode()
{
    return interpolationMode_;
}

void Platform_Win32_Screen::TransformCursorCoordinates(float* x, float* y)
{
    if (technology_)
        technology_->TransformCursorCoordinates(x, y);
}

void Platform_Win32_Screen::OnEvent(const char* eventName, void* eventData)
{
    if (!eventName)
        return;
    if (StrICmp(eventName, "OnGainFocus") == 0) {
        // focusLost_ pairs each loss with one gain, so changeDepth_ rises once, falls once, and
        // stays raised while the application is inactive, which blocks OnWmSize.
        if (!focusLost_)
            return;
        focusLost_ = false;
        // Dropped when focus was lost in full screen.
        if (fullscreen_ && !technology_) {
            DebugText("OnGainFocus\n");
            ScreenChangeDepth raise(changeDepth_);
            SetTechnology(technologyIndex_);
        }
        --changeDepth_;
    } else if (StrICmp(eventName, "OnLoseFocus") == 0) {
        if (focusLost_)
            return;
        focusLost_ = true;
        ++changeDepth_;
        // Gives the screen back to the other programs.
        if (fullscreen_ && technology_) {
            DebugText("OnLoseFocus\n");
            technology_.reset();
        }
    } else if (StrICmp(eventName, "OnRestore") == 0) {
        // The next OnWmSize is ignored and clears this flag.
        restoring_ = true;
    } else if (StrICmp(eventName, "OnWmSize") == 0) {
        if (const auto* size = static_cast<const PlatformEvent_Size*>(eventData))
            OnWmSize(size->width, size->height);
    }
}

void Platform_Win32_Screen::OnWmSize(int width, int height)
{
    if (changeDepth_ != 0 || fullscreen_ || restoring_) {
        DebugText("OnWmSize(%d,%d) - DISABLED\n", width, height);
        // Any ignored size message clears restoring_, not only the one the restore caused.
        restoring_ = false;
        return;
    }
    // changeDepth_ is 0 here; holding it at 1 sends the size messages that the rebuild causes into
    // the branch above.
    changeDepth_ = 1;
    DebugText("OnWmSize(%d,%d) fullscreen_=%d\n", width, height, 0);
    if (technologyIndex_ == kDDraw && !technology_)
        SetTechnology(kDDraw);
    width_ = width;
    height_ = height;
    // Rebuilt for the new client area; the picture keeps its own size.
    if (!fullscreen_ && technology_) {
        technology_.reset();
        SetTechnology(technologyIndex_);
    }
    --changeDepth_;
}
