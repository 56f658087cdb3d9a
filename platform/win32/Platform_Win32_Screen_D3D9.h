#pragma once

#include <windows.h>

#include <d3d9.h>

#include "platform/win32/Platform_Win32_Screen_Pacer.h"
#include "platform/win32/Platform_Win32_Screen_Technology.h"

// Technology 0: Direct3D 9, "d3d9.dll" loaded at run time. The picture is
// uploaded into an RGB565 texture and drawn as one textured quad, scaled
// smoothly (linear filtering) or by whole numbers (point sampling), its
// colour multiplied by the modulate colour, over the background colour.
// Two textures take turns, so that an upload never waits for the texture
// being drawn: the quad shows the picture of the frame before, and the
// first two frames show only the background.
class Platform_Win32_Screen_D3D9 : public Platform_Win32_Screen_Technology {
public:
    Platform_Win32_Screen_D3D9(HWND window, bool fullscreen, int width, int height, bool interpolationMode);
    ~Platform_Win32_Screen_D3D9() override;

    Platform_Win32_Screen_D3D9(const Platform_Win32_Screen_D3D9&) = delete;
    Platform_Win32_Screen_D3D9& operator=(const Platform_Win32_Screen_D3D9&) = delete;

    bool Setup() override;
    bool Present(const uint16_t* colorData, int width, int height, uint16_t modulateColor,
                 uint16_t backgroundColor) override;
    void SetInterpolationMode(bool interpolate) override;
    void TransformCursorCoordinates(float* x, float* y) override;

private:
    void SetFilters();
    bool CreateBackBuffers(int width, int height);
    bool CopyBitmapToBackBuffer(const uint16_t* colorData, int width, int height, uint16_t backgroundColor);
    bool CopyBackBufferToFrontBuffer(int width, int height, uint16_t modulateColor);

    HWND window_;
    bool interpolationMode_;
    bool fullscreen_;
    int width_;
    int height_;
    HMODULE library_;
    IDirect3D9* direct3D_;
    IDirect3DDevice9* device_;
    IDirect3DTexture9* textureA_; // receives the next picture
    IDirect3DTexture9* textureB_; // holds the previous one
    int textureWidth_;
    int textureHeight_;
    bool dynamic_;
    bool uploadedOnce_;
    bool ready_;
    int lastWidth_;
    int lastHeight_;
    Platform_Win32_Screen_Pacer pacer_;
};
