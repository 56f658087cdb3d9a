/*
 * Shows each picture through Direct3D 9. Setup loads the library, creates the device in windowed
 * or exclusive full-screen form and sets sampling. Present then clears to the background, uploads
 * the picture into textureA_, draws textureB_ as one screen-space quad, presents and swaps the
 * two. The textures are made on first use and remade only when a picture outgrows them, so they
 * keep power-of-two sizes at least as large as the largest picture seen. Placement and cursor
 * mapping use the presentation area fixed at construction and the last picture's size. Every
 * failure returns false so the caller can move on, and Present needs the device that only a
 * successful Setup creates.
 */
#include "platform/win32/Platform_Win32_Screen_D3D9.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/Diagnostics.h"
#include "platform/ScreenPlacement.h"
#include "render/Rgb565.h"

namespace {

using Direct3DCreate9Function = IDirect3D9*(WINAPI*)(UINT);

// Smallest texture side; TextureSize doubles upward from here.
constexpr int kMinimumTextureSize = 8;

// The fields follow the order Direct3D expects for kQuadFormat: a screen-space position with its
// reciprocal w, a diffuse colour, then one pair of texture coordinates. Reordering either one
// breaks the drawing.
struct QuadVertex {
    float x, y, z, rhw;
    DWORD color;
    float u, v;
};
constexpr DWORD kQuadFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Releases a COM interface if one is held and clears the pointer, so a second call, or the
// destructor after a Setup that stopped part way, does nothing.
template <typename Interface>
void Release(Interface*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

// Rounds a picture side up to a power of two no smaller than 8. For example, 320 goes 8, 16, ...,
// 256, 512 and gives 512, 200 gives 256, and any side of 8 or less, including 0 or below, gives 8.
int TextureSize(int size)
{
    int texture = kMinimumTextureSize;
    while (texture < size)
        texture *= 2;
    return texture;
}

} // namespace

// Only records the arguments; no Direct3D object exists until Setup.
Platform_Win32_Screen_D3D9::Platform_Win32_Screen_D3D9(HWND window, bool fullscreen, int width, int height,
                                                       bool interpolationMode)
    : window_(window)
    , interpolationMode_(interpolationMode)
    , fullscreen_(fullscreen)
    , width_(width)
    , height_(height)
    , library_(nullptr)
    , direct3D_(nullptr)
    , device_(nullptr)
    , textureA_(nullptr)
    , textureB_(nullptr)
    , textureWidth_(0)
    , textureHeight_(0)
    , dynamic_(false)
    , uploadedOnce_(false)
    , ready_(false)
    , lastWidth_(0)
    , lastHeight_(0)
    , pacer_(window)
{
    DebugText("Creating Platform_Win32_Screen_D3D9...\n\tfullscreen:%d\n\tscreenWidth:%d\n\tscreenHeight:%d\n"
              "\tinterpolationMode:%d\n",
              fullscreen,
              width,
              height,
              interpolationMode);
}

// Interfaces go in reverse order of creation, and the library is freed after them because their
// code lives in it. A full-screen window gets its overlapped style back. In both modes the topmost
// flag is cleared, with SWP_FRAMECHANGED so that the changed style takes effect.
Platform_Win32_Screen_D3D9::~Platform_Win32_Screen_D3D9()
{
    DebugText("Destroying Platform_Win32_Screen_D3D9...\n");
    Release(textureA_);
    Release(textureB_);
    Release(device_);
    Release(direct3D_);
    if (library_)
        FreeLibrary(library_);
    if (fullscreen_)
        SetWindowLongPtrA(window_, GWL_STYLE, WS_VISIBLE | WS_OVERLAPPEDWINDOW);
    SetWindowPos(window_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED);
    DebugText("... Platform_Win32_Screen_D3D9 destroyed\n");
}

bool Platform_Win32_Screen_D3D9::Setup()
{
    // Loaded at run time, so a system without Direct3D 9 fails here rather than when the program
    // starts.
    library_ = LoadLibraryA("d3d9.dll");
    if (!library_) {
        DebugText("Couldn't find d3d9.dll\n");
        return false;
    }
    auto create = reinterpret_cast<Direct3DCreate9Function>(
        reinterpret_cast<void*>(GetProcAddress(library_, "Direct3DCreate9")));
    if (!create) {
        DebugText("Failed to find function entry point in d3d9.dll\n");
        return false;
    }
    // D3D_SDK_VERSION lets the runtime check the headers the code was built against.
    direct3D_ = create(D3D_SDK_VERSION);
    if (!direct3D_) {
        DebugText("Couldn't create Direct3D object\n");
        return false;
    }

    // Zeroed so that every field not set below stays 0; in the windowed case this makes the back
    // buffer follow the client area.
    D3DPRESENT_PARAMETERS parameters;
    std::memset(&parameters, 0, sizeof(parameters));
    if (fullscreen_) {
        // Full screen: the window is made topmost and given a popup style. The back buffers take
        // the exact presentation size in RGB565, two of them, flipped.
        SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetWindowLongPtrA(window_, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_BORDER | WS_SYSMENU);
        parameters.Windowed = FALSE;
        parameters.BackBufferWidth = static_cast<UINT>(width_);
        parameters.BackBufferHeight = static_cast<UINT>(height_);
        parameters.BackBufferFormat = D3DFMT_R5G6B5;
        parameters.BackBufferCount = 2;
        parameters.SwapEffect = D3DSWAPEFFECT_FLIP;
        parameters.FullScreen_RefreshRateInHz = D3DPRESENT_RATE_DEFAULT;
        parameters.hDeviceWindow = window_;
    } else {
        // The back buffer takes the client area's size and the desktop's format.
        parameters.Windowed = TRUE;
        parameters.BackBufferFormat = D3DFMT_UNKNOWN;
        parameters.BackBufferCount = 1;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    }
    // Each Present waits for one vertical retrace, which holds the frame rate to the display's.
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    parameters.EnableAutoDepthStencil = FALSE;
    // Vertices are processed in software; each frame sends only the quad's four, already in screen
    // space.
    if (FAILED(direct3D_->CreateDevice(D3DADAPTER_DEFAULT,
                                       D3DDEVTYPE_HAL,
                                       window_,
                                       D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                       &parameters,
                                       &device_)) ||
        !device_) {
        // Cleared so that the destructor and SetInterpolationMode see no device.
        device_ = nullptr;
        DebugText("Couldn't create Direct3D Device\n");
        return false;
    }
    // Textures have one mip level, so there is no filtering between levels. Clamping keeps samples
    // at the picture's left and top edges from reading the texture's far side.
    device_->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    SetFilters();
    device_->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    device_->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    DebugText("...Platform_Win32_Screen_D3D9 created\n");
    return true;
}

void Platform_Win32_Screen_D3D9::SetFilters()
{
    // Linear filtering gives smooth scaling; point sampling keeps each texel's colour whole.
    DWORD filter = interpolationMode_ ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    device_->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    device_->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
}

void Platform_Win32_Screen_D3D9::SetInterpolationMode(bool interpolate)
{
    // Before Setup the mode is only recorded; Setup then applies it through SetFilters.
    if (interpolate == interpolationMode_)
        return;
    interpolationMode_ = interpolate;
    if (device_)
        SetFilters();
}

// Called only when a texture is missing or too small, so sizes only grow. A smaller picture reuses
// the larger texture, and the quad's texture coordinates cover just its part.
bool Platform_Win32_Screen_D3D9::CreateBackBuffers(int width, int height)
{
    Release(textureA_);
    Release(textureB_);
    textureWidth_ = TextureSize(width);
    textureHeight_ = TextureSize(height);
    UINT textureWidth = static_cast<UINT>(textureWidth_);
    UINT textureHeight = static_cast<UINT>(textureHeight_);

    D3DCAPS9 caps;
    std::memset(&caps, 0, sizeof(caps));
    // Dynamic textures in the default pool are tried only when the device reports them. If the
    // first of them cannot be made, both are made as managed textures instead.
    bool dynamicOffered = SUCCEEDED(device_->GetDeviceCaps(&caps)) && (caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES);
    if (dynamicOffered &&
        SUCCEEDED(device_->CreateTexture(textureWidth,
                                         textureHeight,
                                         1,
                                         D3DUSAGE_DYNAMIC,
                                         D3DFMT_R5G6B5,
                                         D3DPOOL_DEFAULT,
                                         &textureA_,
                                         nullptr))) {
        if (FAILED(device_->CreateTexture(textureWidth,
                                          textureHeight,
                                          1,
                                          D3DUSAGE_DYNAMIC,
                                          D3DFMT_R5G6B5,
                                          D3DPOOL_DEFAULT,
                                          &textureB_,
                                          nullptr))) {
            // A dynamic texture without its partner is a failure; textureA_ stays held until the
            // next call or the destructor releases it.
            textureB_ = nullptr;
            DebugText("Couldn't create backbuffer2\n");
            return false;
        }
        dynamic_ = true;
        return true;
    }
    // dynamic_ false selects the locked-rectangle upload in CopyBitmapToBackBuffer.
    textureA_ = nullptr;
    DebugText("Dynamic textures not supported, using static textures\n");
    dynamic_ = false;
    if (FAILED(device_->CreateTexture(
            textureWidth, textureHeight, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &textureA_, nullptr))) {
        textureA_ = nullptr;
        DebugText("Couldn't create backbuffer1\n");
        return false;
    }
    if (FAILED(device_->CreateTexture(
            textureWidth, textureHeight, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &textureB_, nullptr))) {
        textureB_ = nullptr;
        DebugText("Couldn't create backbuffer2\n");
        return false;
    }
    return true;
}

bool Platform_Win32_Screen_D3D9::CopyBitmapToBackBuffer(const uint16_t* colorData, int width, int height,
                                                        uint16_t backgroundColor)
{
    // The picture always goes into textureA_, the texture not drawn in this frame.
    if (!textureA_ || !textureB_ || textureWidth_ < width || textureHeight_ < height) {
        if (!CreateBackBuffers(width, height)) {
            DebugText("Couldn't create backbuffers\n");
            return false;
        }
    }
    // A dynamic texture is given up whole, so the driver need not keep what
    // it held; a managed one is locked where the picture goes.
    D3DLOCKED_RECT locked;
    RECT rect = {0, 0, width, height};
    HRESULT result = dynamic_ ? textureA_->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD)
                              : textureA_->LockRect(0, &locked, &rect, 0);
    if (FAILED(result)) {
        DebugText("Failed to lock backbuffer\n");
        return false;
    }
    // When the texture's pitch equals the picture's row length, the whole picture is one copy.
    // Otherwise rows are copied one by one; for example, a 320-wide picture has 640-byte rows, but
    // the texture's pitch may be larger.
    size_t rowBytes = static_cast<size_t>(width) * sizeof(uint16_t);
    if (locked.Pitch == static_cast<INT>(rowBytes)) {
        std::memcpy(locked.pBits, colorData, rowBytes * static_cast<size_t>(height));
    } else {
        // Smooth filtering at the picture's right edge blends with the
        // background, as the area around the picture shows it.
        bool edge = interpolationMode_ && width < textureWidth_;
        auto* row = static_cast<uint8_t*>(locked.pBits);
        for (int y = 0; y < height; ++y, row += locked.Pitch) {
            std::memcpy(row, colorData + static_cast<size_t>(y) * static_cast<size_t>(width), rowBytes);
            if (edge)
                reinterpret_cast<uint16_t*>(row)[width] = backgroundColor;
        }
    }
    if (FAILED(textureA_->UnlockRect(0))) {
        DebugText("Failed to unlock backbuffer\n");
        return false;
    }
    return true;
}

bool Platform_Win32_Screen_D3D9::CopyBackBufferToFrontBuffer(int width, int height, uint16_t modulateColor)
{
    // Smooth placement goes with linear filtering and whole-number placement with point sampling;
    // both place the width by height picture in the width_ by height_ area.
    ScreenPlacement placement = interpolationMode_ ? ScreenPlacement::Smooth(width_, height_, width, height)
                                                   : ScreenPlacement::Integer(width_, height_, width, height);
    // Texel centres fall on pixel centres, so that point sampling takes each
    // texel whole.
    float x0 = placement.x - 0.5f;
    float y0 = placement.y - 0.5f;
    // Example: a 320 x 240 picture at scale 2, placed at (80, 60), spans x from 79.5 to 719.5 and
    // y from 59.5 to 539.5.
    float x1 = x0 + static_cast<float>(width) * placement.scale;
    float y1 = y0 + static_cast<float>(height) * placement.scale;
    // The picture fills only the texture's top-left part; for example, 320 of 512 texels gives u1
    // = 0.625.
    float u1 = static_cast<float>(width) / static_cast<float>(textureWidth_);
    float v1 = static_cast<float>(height) / static_cast<float>(textureHeight_);
    // Expanded, white would be 248, 252, 248 and darken the picture a little.
    DWORD color = modulateColor == 0xFFFF ? 0xFFFFFFFF : Expand565(modulateColor);
    // Four pre-transformed vertices drawn as a triangle strip form two triangles that cover the
    // rectangle. The diffuse colour multiplies the texture's.
    const QuadVertex quad[4] = {
        {x1, y1, 0.0f, 0.5f, color, u1, v1},
        {x0, y1, 0.0f, 0.5f, color, 0.0f, v1},
        {x1, y0, 0.0f, 0.5f, color, u1, 0.0f},
        {x0, y0, 0.0f, 0.5f, color, 0.0f, 0.0f},
    };
    // textureB_ holds the picture uploaded by the previous Present.
    if (FAILED(device_->SetTexture(0, textureB_))) {
        DebugText("SetTexture failed\n");
        return false;
    }
    if (FAILED(device_->SetFVF(kQuadFormat))) {
        DebugText("SetFVF failed\n");
        return false;
    }
    if (FAILED(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(QuadVertex)))) {
        DebugText("DrawPrimitiveUP\n");
        return false;
    }
    return true;
}

bool Platform_Win32_Screen_D3D9::Present(const uint16_t* colorData, int width, int height,
                                         uint16_t modulateColor, uint16_t backgroundColor)
{
    // Recorded first, so cursor mapping follows the newest picture even when this Present fails.
    lastWidth_ = width;
    lastHeight_ = height;
    // The clear paints the whole back buffer in the background colour; the quad then covers only
    // the picture's place.
    if (FAILED(device_->Clear(0, nullptr, D3DCLEAR_TARGET, Expand565(backgroundColor), 1.0f, 0))) {
        DebugText("Clear failed\n");
        return false;
    }
    if (FAILED(device_->BeginScene())) {
        DebugText("BeginScene failed\n");
        return false;
    }
    if (!CopyBitmapToBackBuffer(colorData, width, height, backgroundColor)) {
        DebugText("CopyBitmapToBackBuffer failed\n");
        return false;
    }
    // Until ready_ is set, only the clear is shown. Frame one uploads and sets uploadedOnce_,
    // frame two uploads and sets ready_, and frame three is the first to draw, showing frame two's
    // picture.
    if (ready_ && !CopyBackBufferToFrontBuffer(width, height, modulateColor)) {
        DebugText("CopyBackBufferToFrontBuffer failed\n");
        return false;
    }
    if (FAILED(device_->EndScene())) {
        DebugText("EndScene failed\n");
        return false;
    }
    pacer_.Wait();
    if (FAILED(device_->Present(nullptr, nullptr, nullptr, nullptr))) {
        DebugText("Present failed\n");
        return false;
    }
    // After the swap, textureB_ holds what was just uploaded and textureA_ is free for the next
    // picture.
    std::swap(textureA_, textureB_);
    if (!uploadedOnce_)
        uploadedOnce_ = true;
    else if (!ready_)
        ready_ = true;
    return true;
}

// Maps through the last picture's size; before any Present both sizes are 0.
void Platform_Win32_Screen_D3D9::TransformCursorCoordinates(float* x, float* y)
{
    ScreenPlacement::ToPicture(interpolationMode_, width_, height_, lastWidth_, lastHeight_, x, y);
}
