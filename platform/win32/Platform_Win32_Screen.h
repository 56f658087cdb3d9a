#pragma once

#include <windows.h>

#include <memory>

#include "platform/PlatformEventListener.h"
#include "platform/Platform_Screen.h"
#include "platform/ScreenFrameCounter.h"

class Platform_Win32_OS;
class Platform_Win32_Screen_Technology;

// The screen service on Windows. Owns the window's size and placement, the
// choice between windowed and full-screen mode, and one presentation
// technology at a time, tried in increasing number:
//   0  Platform_Win32_Screen_D3D9   Direct3D 9, one textured quad
//   1  Platform_Win32_Screen_DDraw  DirectDraw, an off-screen surface blitted
//   2  Platform_Win32_Screen_GDI    the window's device context
//   3  none: nothing is shown
// Whenever one fails to start or to present, the next takes over. Under
// Wine the chain starts at DirectDraw.
//
// Options on the command line: "-window" (start windowed), "-showfps" (draw a
// frames-per-second counter into the picture), "-forceddraw" (start at 1),
// "-forcegdi" (start at 2; "-forceddraw" wins).
class Platform_Win32_Screen : public Platform_Screen, public PlatformEventListener {
public:
    // The window comes from the OS service; screen width and height are the
    // windowed presentation size, -1 each for 5/6 of the desktop. The window
    // stays hidden until the first Present.
    Platform_Win32_Screen(Platform_Win32_OS* os, int screenWidth, int screenHeight);
    ~Platform_Win32_Screen() override;

    Platform_Win32_Screen(const Platform_Win32_Screen&) = delete;
    Platform_Win32_Screen& operator=(const Platform_Win32_Screen&) = delete;

    // With "-showfps" the counter is drawn into colorData first.
    void Present(uint16_t* colorData, int width, int height, uint16_t modulateColor,
                 uint16_t backgroundColor) override;
    void SetFullscreen(bool fullscreen) override;
    bool GetFullscreen() override;
    void SetSize(int width, int height) override;
    int GetWidth() override;
    int GetHeight() override;
    void SetInterpolationMode(bool interpolate) override;
    bool GetInterpolationMode() override;
    void TransformCursorCoordinates(float* x, float* y) override;

    // "OnGainFocus", "OnLoseFocus", "OnRestore" and "OnWmSize"; "OnMinimize" is ignored.
    void OnEvent(const char* eventName, void* eventData) override;

    // The current technology's number, 3 when there is none.
    int GetTechnologyIndex() const { return technologyIndex_; }

private:
    // Places the window with its corner at (windowX_, windowY_) and a client
    // area of width_ x height_.
    void SetWindowSize();
    // Replaces the technology for a changed presentation area, placing the
    // window first when windowed.
    void RebuildTechnology();
    void FirstPresent();
    void SetTechnology(int number);
    void FallBack();
    Platform_Win32_Screen_Technology* CreateTechnology(int number);
    void OnWmSize(int width, int height);

    Platform_Win32_OS* os_;
    HWND window_;
    int technologyIndex_;
    std::unique_ptr<Platform_Win32_Screen_Technology> technology_;
    bool fullscreen_;
    int windowX_;
    int windowY_;
    int width_;
    int height_;
    int desktopWidth_;
    int desktopHeight_;
    // Raised while the technology is replaced and while the application is
    // inactive; size events are ignored while it is not 0.
    int changeDepth_;
    bool showFps_;
    bool interpolationMode_;
    bool restoring_; // the size event that follows a restore is ignored
    bool forceDDraw_;
    bool forceGDI_;
    bool initialized_;
    // Pairs each regained focus with a lost one: the first activation of the
    // window can arrive as a gained focus with none lost before it, which
    // would leave the change depth below 0.
    bool focusLost_;
    ScreenFrameCounter frameCounter_;
};
