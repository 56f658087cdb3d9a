#include "platform/sdl/Platform_SDL_Screen_Software.h"

#include <algorithm>
#include <cstring>

#include "core/Diagnostics.h"
#include "platform/ScreenColor.h"
#include "platform/ScreenPlacement.h"

namespace {

void SetDrawColor(SDL_Renderer* renderer, uint16_t color)
{
    uint32_t expanded = Expand565(color);
    SDL_SetRenderDrawColor(renderer, (expanded >> 16) & 0xFF, (expanded >> 8) & 0xFF, expanded & 0xFF, 0xFF);
}

} // namespace

Platform_SDL_Screen_Software::Platform_SDL_Screen_Software(SDL_Window* window, bool fullscreen, int width,
                                                           int height)
    : window_(window)
    , interpolationMode_(true)
    , fullscreen_(fullscreen)
    , width_(width)
    , height_(height)
    , renderer_(nullptr)
    , backSurface_(nullptr)
    , display16_(true)
    , lastBackground_(0)
    , lastFrameWidth_(-1)
    , lastFrameHeight_(-1)
    , bordersDone_(false)
    , pacer_(window)
    , lastWidth_(0)
    , lastHeight_(0)
{ }

Platform_SDL_Screen_Software::~Platform_SDL_Screen_Software()
{
    if (backSurface_)
        SDL_DestroyTexture(backSurface_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (fullscreen_ && window_)
        SDL_SetWindowFullscreen(window_, 0);
}

bool Platform_SDL_Screen_Software::Setup()
{
    if (!window_) {
        DebugText("SDL_CreateRenderer failed: no window\n");
        return false;
    }
    // Otherwise SDL may keep the window's framebuffer in an OpenGL texture,
    // which is neither software nor, without OpenGL, available at all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (fullscreen_ && SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        DebugText("SDL_SetWindowFullscreen failed: %s\n", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        DebugText("SDL_CreateRenderer failed: %s\n", SDL_GetError());
        return false;
    }

    Uint32 format = SDL_GetWindowPixelFormat(window_);
    int bits = 0;
    Uint32 red = 0;
    Uint32 green = 0;
    Uint32 blue = 0;
    Uint32 alpha = 0;
    if (format == SDL_PIXELFORMAT_UNKNOWN ||
        !SDL_PixelFormatEnumToMasks(format, &bits, &red, &green, &blue, &alpha)) {
        DebugText("SDL_GetWindowPixelFormat failed: %s\n", SDL_GetError());
        return false;
    }
    if (SDL_BYTESPERPIXEL(format) == 4) {
        DebugText("32 bit color mode\n");
        display16_ = false;
        if (red != 0xFF0000 || green != 0x00FF00 || blue != 0x0000FF) {
            DebugText("Pixel format is 32 bit, but the bit masks are invalid\n");
            return false;
        }
    } else if (SDL_BYTESPERPIXEL(format) == 2) {
        DebugText("16 bit color mode\n");
        display16_ = true;
        if (red != 0xF800 || green != 0x07E0 || blue != 0x001F) {
            DebugText("Pixel format is 16 bit, but the bit masks are invalid\n");
            return false;
        }
    } else {
        DebugText("Pixel format is not 16 ot 32 bit\n");
        return false;
    }

    backSurface_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, width_, height_);
    if (!backSurface_) {
        DebugText("SDL_CreateTexture failed: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetTextureScaleMode(backSurface_, interpolationMode_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return ColorBlt(0x0000, SDL_Rect{0, 0, width_, height_});
}

void Platform_SDL_Screen_Software::SetInterpolationMode(bool interpolate)
{
    // What the other mode left in the back surface would show in the bands.
    if (interpolate != interpolationMode_)
        bordersDone_ = false;
    interpolationMode_ = interpolate;
    if (backSurface_)
        SDL_SetTextureScaleMode(backSurface_, interpolate ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

bool Platform_SDL_Screen_Software::ColorBlt(uint16_t color, const SDL_Rect& rect)
{
    if (rect.w <= 0 || rect.h <= 0)
        return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(backSurface_, &rect, &pixels, &pitch) != 0) {
        DebugText("SDL_LockTexture failed: %s\n", SDL_GetError());
        return false;
    }
    uint8_t* row = static_cast<uint8_t*>(pixels);
    for (int y = 0; y < rect.h; ++y, row += pitch) {
        if (display16_)
            std::fill_n(reinterpret_cast<uint16_t*>(row), rect.w, color);
        else
            std::fill_n(reinterpret_cast<uint32_t*>(row), rect.w, Expand565(color));
    }
    SDL_UnlockTexture(backSurface_);
    return true;
}

bool Platform_SDL_Screen_Software::WriteBlock(const SDL_Rect& rect, const uint16_t* colorData, int width,
                                              int scale, uint16_t modulateColor)
{
    if (rect.w <= 0 || rect.h <= 0)
        return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(backSurface_, &rect, &pixels, &pitch) != 0) {
        DebugText("SDL_LockTexture failed: %s\n", SDL_GetError());
        return false;
    }
    size_t rowBytes = static_cast<size_t>(rect.w) * (display16_ ? 2 : 4);
    uint8_t* row = static_cast<uint8_t*>(pixels);
    for (int y = 0; y < rect.h; ++y, row += pitch) {
        // An enlarged row is converted once and then copied.
        if (y % scale != 0) {
            std::memcpy(row, row - pitch, rowBytes);
            continue;
        }
        const uint16_t* source = colorData + static_cast<size_t>(y / scale) * static_cast<size_t>(width);
        if (display16_)
            ScreenColor::WriteRow(
                reinterpret_cast<uint16_t*>(row), rect.w, source, scale, modulateColor, ScreenColor::Keep());
        else
            ScreenColor::WriteRow(
                reinterpret_cast<uint32_t*>(row), rect.w, source, scale, modulateColor, ScreenColor::Expand());
    }
    SDL_UnlockTexture(backSurface_);
    return true;
}

// The top-left part that fits goes to the back surface's top-left corner;
// the blit stretches it.
bool Platform_SDL_Screen_Software::CopyInterpolated(const uint16_t* colorData, int width, int height,
                                                    uint16_t modulateColor)
{
    SDL_Rect rect = {0, 0, std::min(width, width_), std::min(height, height_)};
    return WriteBlock(rect, colorData, width, 1, modulateColor);
}

// The picture is enlarged into the back surface at its final place; the
// bands around it are filled only when the frame changed and in the frame after.
bool Platform_SDL_Screen_Software::CopyScaled(const uint16_t* colorData, int width, int height,
                                              uint16_t modulateColor, uint16_t backgroundColor, bool changed)
{
    ScreenPlacement placement =
        ScreenPlacement::Integer(width_, height_, width, height);
    int scale = static_cast<int>(placement.scale);
    int left = static_cast<int>(placement.x);
    int top = static_cast<int>(placement.y);
    SDL_Rect block = {
        left, top, std::min(width * scale, width_ - left), std::min(height * scale, height_ - top)};
    if (!WriteBlock(block, colorData, width, scale, modulateColor))
        return false;
    if (changed || !bordersDone_) {
        int right = block.x + block.w;
        int bottom = block.y + block.h;
        const SDL_Rect bands[] = {
            {0, 0, width_, block.y},
            {0, bottom, width_, height_ - bottom},
            {0, block.y, block.x, block.h},
            {right, block.y, width_ - right, block.h},
        };
        for (const SDL_Rect& band : bands) {
            if (!ColorBlt(backgroundColor, band))
                return false;
        }
        bordersDone_ = !changed;
    }
    return true;
}

void Platform_SDL_Screen_Software::GetClientSize(int* width, int* height)
{
    if (SDL_GetRendererOutputSize(renderer_, width, height) != 0) {
        DebugText("SDL_GetRendererOutputSize failed: %s\n", SDL_GetError());
        *width = width_;
        *height = height_;
    }
}

bool Platform_SDL_Screen_Software::BlitInterpolated(int width, int height, uint16_t backgroundColor)
{
    int clientWidth = 0;
    int clientHeight = 0;
    GetClientSize(&clientWidth, &clientHeight);
    int a = std::min(width, width_);
    int b = std::min(height, height_);
    // The bands are whole pixels: the picture's offsets, truncated.
    ScreenPlacement placement = ScreenPlacement::Smooth(width_, height_, a, b);
    int left = static_cast<int>(placement.x);
    int top = static_cast<int>(placement.y);
    SDL_Rect source = {0, 0, a, b};
    SDL_Rect target = {left, top, clientWidth - 2 * left, clientHeight - 2 * top};
    if (SDL_RenderCopy(renderer_, backSurface_, &source, &target) != 0) {
        DebugText("SDL_RenderCopy failed: %s\n", SDL_GetError());
        return false;
    }
    SetDrawColor(renderer_, backgroundColor);
    if (top > 0) {
        const SDL_Rect bands[] = {{0, 0, clientWidth, top}, {0, clientHeight - top, clientWidth, top}};
        SDL_RenderFillRects(renderer_, bands, 2);
    }
    if (left >= 1) {
        const SDL_Rect bands[] = {{0, 0, left, clientHeight}, {clientWidth - left, 0, left, clientHeight}};
        SDL_RenderFillRects(renderer_, bands, 2);
    }
    return true;
}

// The back surface already holds the finished area; it is shown 1:1 unless
// the window is a whole multiple larger.
bool Platform_SDL_Screen_Software::BlitScaled()
{
    int clientWidth = 0;
    int clientHeight = 0;
    GetClientSize(&clientWidth, &clientHeight);
    int a = std::min(width_, clientWidth);
    int b = std::min(height_, clientHeight);
    if (a <= 0 || b <= 0)
        return true;
    ScreenPlacement placement =
        ScreenPlacement::Integer(clientWidth, clientHeight, a, b);
    int scale = static_cast<int>(placement.scale);
    SDL_Rect source = {0, 0, a, b};
    SDL_Rect target = {static_cast<int>(placement.x), static_cast<int>(placement.y), a * scale, b * scale};
    if (SDL_RenderCopy(renderer_, backSurface_, &source, &target) != 0) {
        DebugText("SDL_RenderCopy failed: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

bool Platform_SDL_Screen_Software::Present(const uint16_t* colorData, int width, int height,
                                           uint16_t modulateColor, uint16_t backgroundColor)
{
    lastWidth_ = width;
    lastHeight_ = height;
    // Any change of size counts, not only a smaller picture: a larger one can
    // take a smaller whole-number scale and uncover the bands.
    bool changed = lastFrameWidth_ < 0 || backgroundColor != lastBackground_ || width != lastFrameWidth_ ||
        height != lastFrameHeight_;
    lastBackground_ = backgroundColor;
    lastFrameWidth_ = width;
    lastFrameHeight_ = height;

    bool copied = interpolationMode_
        ? CopyInterpolated(colorData, width, height, modulateColor)
        : CopyScaled(colorData, width, height, modulateColor, backgroundColor, changed);
    if (!copied)
        return false;
    pacer_.Wait();
    bool blitted = interpolationMode_ ? BlitInterpolated(width, height, backgroundColor) : BlitScaled();
    if (!blitted)
        return false;
    SDL_RenderPresent(renderer_);
    return true;
}

void Platform_SDL_Screen_Software::TransformCursorCoordinates(float* x, float* y)
{
    ScreenPlacement::ToPicture(
        interpolationMode_, width_, height_, lastWidth_, lastHeight_, x, y);
}
