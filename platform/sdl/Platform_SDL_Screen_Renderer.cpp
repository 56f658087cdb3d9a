#include "platform/sdl/Platform_SDL_Screen_Renderer.h"

#include "core/Diagnostics.h"
#include "platform/ScreenColor.h"
#include "platform/ScreenPlacement.h"

namespace {

bool SupportsFormat(const SDL_RendererInfo& info, Uint32 format)
{
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        if (info.texture_formats[i] == format)
            return true;
    }
    return false;
}

// The texture unit's own widening of a 16-bit texel, for renderers without
// 16-bit textures. A function object, so that the row loop inlines it.
struct SampleTexel {
    static constexpr bool wholeRows = false;
    uint32_t operator()(uint16_t color) const { return Widen565(color); }
};

} // namespace

Platform_SDL_Screen_Renderer::Platform_SDL_Screen_Renderer(SDL_Window* window, bool fullscreen, int width,
                                                           int height, bool interpolationMode)
    : window_(window)
    , interpolationMode_(interpolationMode)
    , fullscreen_(fullscreen)
    , width_(width)
    , height_(height)
    , renderer_(nullptr)
    , texture_(nullptr)
    , textureWidth_(0)
    , textureHeight_(0)
    , textureFormat_(SDL_PIXELFORMAT_RGB565)
    , paced_(false)
    , pacer_(window)
    , lastWidth_(0)
    , lastHeight_(0)
{
    DebugText(
        "Creating Platform_SDL_Screen_Renderer...\n\tfullscreen:%d\n\tscreenWidth:%d\n\tscreenHeight:%d\n\t"
        "interpolationMode:%d\n",
        fullscreen,
        width,
        height,
        interpolationMode);
}

Platform_SDL_Screen_Renderer::~Platform_SDL_Screen_Renderer()
{
    DebugText("Destroying Platform_SDL_Screen_Renderer...\n");
    if (texture_)
        SDL_DestroyTexture(texture_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (fullscreen_ && window_)
        SDL_SetWindowFullscreen(window_, 0);
    DebugText("... Platform_SDL_Screen_Renderer destroyed\n");
}

bool Platform_SDL_Screen_Renderer::Setup()
{
    if (!window_) {
        DebugText("SDL_CreateRenderer failed: no window\n");
        return false;
    }
    if (fullscreen_ && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        DebugText("SDL_SetWindowFullscreen failed: %s\n", SDL_GetError());
        return false;
    }
    // An OpenGL renderer re-creates a window that was made without OpenGL,
    // and on X11 the new window forgets where the old one was placed.
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        DebugText("SDL_CreateRenderer failed: %s\n", SDL_GetError());
        return false;
    }
    if (!fullscreen_)
        SDL_SetWindowPosition(window_, x, y);
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) {
        DebugText("SDL_GetRendererInfo failed: %s\n", SDL_GetError());
        return false;
    }
    if (!SupportsFormat(info, SDL_PIXELFORMAT_RGB565))
        textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    paced_ = !(info.flags & SDL_RENDERER_PRESENTVSYNC);
    DebugText("...Platform_SDL_Screen_Renderer created\n");
    return true;
}

void Platform_SDL_Screen_Renderer::SetInterpolationMode(bool interpolate)
{
    if (interpolate == interpolationMode_)
        return;
    interpolationMode_ = interpolate;
    if (texture_)
        SDL_SetTextureScaleMode(texture_, ScaleMode());
}

SDL_ScaleMode Platform_SDL_Screen_Renderer::ScaleMode() const
{
    return interpolationMode_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
}

bool Platform_SDL_Screen_Renderer::CreateTexture(int width, int height)
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    textureWidth_ = 0;
    textureHeight_ = 0;
    texture_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (!texture_) {
        DebugText("SDL_CreateTexture failed: %s\n", SDL_GetError());
        return false;
    }
    if (SDL_SetTextureScaleMode(texture_, ScaleMode()) != 0) {
        DebugText("SDL_SetTextureScaleMode failed: %s\n", SDL_GetError());
        return false;
    }
    textureWidth_ = width;
    textureHeight_ = height;
    return true;
}

bool Platform_SDL_Screen_Renderer::CopyBitmapToTexture(const uint16_t* colorData, int width, int height)
{
    if ((!texture_ || textureWidth_ != width || textureHeight_ != height) && !CreateTexture(width, height))
        return false;
    if (textureFormat_ == SDL_PIXELFORMAT_RGB565) {
        if (SDL_UpdateTexture(texture_, nullptr, colorData, width * 2) != 0) {
            DebugText("SDL_UpdateTexture failed: %s\n", SDL_GetError());
            return false;
        }
        return true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0) {
        DebugText("SDL_LockTexture failed: %s\n", SDL_GetError());
        return false;
    }
    for (int y = 0; y < height; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
        ScreenColor::WriteRow(
            row, width, colorData + y * width, 1, ScreenColor::kNoModulation, SampleTexel());
    }
    SDL_UnlockTexture(texture_);
    return true;
}

bool Platform_SDL_Screen_Renderer::DrawTexture(int width, int height, uint16_t modulateColor)
{
    uint32_t modulate = Expand565(modulateColor);
    if (SDL_SetTextureColorMod(texture_, (modulate >> 16) & 0xFF, (modulate >> 8) & 0xFF, modulate & 0xFF) !=
        0) {
        DebugText("SDL_SetTextureColorMod failed: %s\n", SDL_GetError());
        return false;
    }
    ScreenPlacement placement = interpolationMode_
        ? ScreenPlacement::Smooth(width_, height_, width, height)
        : ScreenPlacement::Integer(width_, height_, width, height);
    SDL_FRect target = {placement.x,
                        placement.y,
                        static_cast<float>(width) * placement.scale,
                        static_cast<float>(height) * placement.scale};
    if (SDL_RenderCopyF(renderer_, texture_, nullptr, &target) != 0) {
        DebugText("SDL_RenderCopyF failed: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool Platform_SDL_Screen_Renderer::Present(const uint16_t* colorData, int width, int height,
                                           uint16_t modulateColor, uint16_t backgroundColor)
{
    lastWidth_ = width;
    lastHeight_ = height;
    uint32_t background = Expand565(backgroundColor);
    if (SDL_SetRenderDrawColor(
            renderer_, (background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF, 0xFF) != 0 ||
        SDL_RenderClear(renderer_) != 0) {
        DebugText("SDL_RenderClear failed: %s\n", SDL_GetError());
        return false;
    }
    if (!CopyBitmapToTexture(colorData, width, height)) {
        DebugText("CopyBitmapToTexture failed\n");
        return false;
    }
    if (!DrawTexture(width, height, modulateColor)) {
        DebugText("DrawTexture failed\n");
        return false;
    }
    if (paced_)
        pacer_.Wait();
    SDL_RenderPresent(renderer_);
    return true;
}

void Platform_SDL_Screen_Renderer::TransformCursorCoordinates(float* x, float* y)
{
    ScreenPlacement::ToPicture(
        interpolationMode_, width_, height_, lastWidth_, lastHeight_, x, y);
}
