/*
 * Shows a 16-bit picture by writing it straight into the SDL window's own surface. Setup may
 * switch to desktop fullscreen, takes the desktop size as the presentation area and clears the
 * surface to black. Each Present fetches the surface again and has WritePicture convert and
 * enlarge the picture into its placed block and paint the bands around it black. It then waits on
 * the pacer and pushes the surface to the window. The pixel writer is chosen each frame from the
 * surface's format: RGB565 is kept as it is, 0x00RRGGBB goes through a whole-row widener, and any
 * other packed 16- or 32-bit layout goes through its masks and shifts. The last picture size is
 * kept so that cursor coordinates can be mapped back onto it.
 */
#include "platform/sdl/Platform_SDL_Screen_Surface.h"

#include <algorithm>
#include <cstring>

#include "core/Diagnostics.h"
#include "platform/ScreenColor.h"
#include "platform/ScreenPlacement.h"

namespace {

// The usual X11 and desktop layout, 0x00RRGGBB, with its shifts fixed.
struct WidenXrgb {
    static constexpr bool wholeRows = true;
    // The mask clears the top byte, because the layout IsXrgb accepts has no alpha mask.
    uint32_t operator()(uint16_t color) const { return Widen565(color) & 0xFFFFFFu; }
    static void Row(uint32_t* target, const uint16_t* source, size_t count, uint16_t modulate)
    {
        WidenRow565(target, source, count, modulate);
    }
};

// Accepts only the exact 4-byte layout with red in bits 16 to 23, green in 8 to 15, blue in 0 to 7
// and no alpha, because WidenXrgb's shifts are fixed.
bool IsXrgb(const SDL_PixelFormat& format)
{
    return format.BytesPerPixel == 4 && format.Rmask == 0xFF0000 && format.Gmask == 0x00FF00 &&
        format.Bmask == 0x0000FF && format.Amask == 0;
}

// Packed RGB of 16 or 32 bits; palettes and 24-bit pixels are not written.
bool IsPackedRgb(const SDL_PixelFormat& format)
{
    // All three colour masks must be non-zero and there must be no palette, so 8-bit and 24-bit
    // surfaces are refused; GetSurface then reports the format name and returns null.
    return (format.BytesPerPixel == 2 || format.BytesPerPixel == 4) && !format.palette && format.Rmask &&
        format.Gmask && format.Bmask;
}

// Any packed RGB layout: each widened channel cut to its width and shifted
// into place.
template <typename Pixel>
struct WidenPacked {
    static constexpr bool wholeRows = false;
    const SDL_PixelFormat* format;

    Pixel operator()(uint16_t color) const
    {
        // Each widened channel is cut by its loss and moved by its shift. In a 16-bit XRGB1555
        // surface, red has loss 3 and shift 10, so a widened red of 255 becomes 31 << 10. ORing in
        // Amask makes any alpha channel fully opaque.
        return static_cast<Pixel>(((WidenRed565(color) >> format->Rloss) << format->Rshift) |
                                  ((WidenGreen565(color) >> format->Gloss) << format->Gshift) |
                                  ((WidenBlue565(color) >> format->Bloss) << format->Bshift) | format->Amask);
    }
};

// Writes the picture's rows, each enlarged scale times, into block of the
// surface; an enlarged row is converted once and then copied.
template <typename Pixel, typename Convert>
void WriteBlock(SDL_Surface* surface, const SDL_Rect& block, const uint16_t* colorData, int width, int scale,
                uint16_t modulateColor, Convert convert)
{
    // Starts at the block's top-left byte and steps by pitch, not by width, because surface rows
    // can carry padding.
    uint8_t* row = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(block.y) * surface->pitch +
        static_cast<size_t>(block.x) * sizeof(Pixel);
    for (int y = 0; y < block.h; ++y, row += surface->pitch) {
        // Each row after the first of a group of scale rows is a byte copy of the finished row
        // above it. With scale 3, rows 1 and 2 copy row 0, and row 3 converts picture row 1.
        if (y % scale != 0) {
            std::memcpy(row, row - surface->pitch, static_cast<size_t>(block.w) * sizeof(Pixel));
            continue;
        }
        // block.h is at most height * scale, so y / scale always stays below height.
        const uint16_t* source = colorData + static_cast<size_t>(y / scale) * static_cast<size_t>(width);
        ScreenColor::WriteRow(
            reinterpret_cast<Pixel*>(row), block.w, source, scale, modulateColor, convert);
    }
}

} // namespace

Platform_SDL_Screen_Surface::Platform_SDL_Screen_Surface(SDL_Window* window, bool fullscreen, int width,
                                                         int height)
    : window_(window)
    , fullscreen_(fullscreen)
    , width_(width)
    , height_(height)
    , lastWidth_(0)
    , lastHeight_(0)
    , pacer_(window)
{ }

// Returns the window to windowed mode whenever fullscreen was asked for, whether or not Setup
// reached it.
Platform_SDL_Screen_Surface::~Platform_SDL_Screen_Surface()
{
    if (fullscreen_ && window_)
        SDL_SetWindowFullscreen(window_, 0);
}

bool Platform_SDL_Screen_Surface::Setup()
{
    if (!window_) {
        DebugText("SDL_GetWindowSurface failed: no window\n");
        return false;
    }
    // Otherwise SDL may keep the window's surface in an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (fullscreen_) {
        // Desktop fullscreen keeps the display's mode, so the desktop size is the area to fill.
        if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
            DebugText("SDL_SetWindowFullscreen failed: %s\n", SDL_GetError());
            return false;
        }
        SDL_DisplayMode desktop;
        int display = SDL_GetWindowDisplayIndex(window_);
        // A negative index means SDL could not name the display, so display 0 is asked instead; if
        // the query fails, the size given to the constructor stays.
        if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) == 0) {
            width_ = desktop.w;
            height_ = desktop.h;
        }
    }
    // Fetched only after the fullscreen switch, because resizing the window replaces its surface.
    SDL_Surface* surface = GetSurface();
    if (!surface)
        return false;
    // Starts the window black, so nothing stale shows before the first Present.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (SDL_UpdateWindowSurface(window_) != 0) {
        DebugText("SDL_UpdateWindowSurface failed: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void Platform_SDL_Screen_Surface::SetInterpolationMode(bool interpolate)
{
    (void)interpolate;
}

SDL_Surface* Platform_SDL_Screen_Surface::GetSurface()
{
    // Asked for every time rather than kept, because SDL hands out a new surface after the window
    // changes size.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        DebugText("SDL_GetWindowSurface failed: %s\n", SDL_GetError());
        return nullptr;
    }
    if (!IsPackedRgb(*surface->format)) {
        DebugText("SDL_GetWindowSurface failed: pixel format %s is not supported\n",
                  SDL_GetPixelFormatName(surface->format->format));
        return nullptr;
    }
    return surface;
}

void Platform_SDL_Screen_Surface::WritePicture(SDL_Surface* surface, const uint16_t* colorData, int width,
                                               int height, uint16_t modulateColor)
{
    // The presentation area can be larger than the surface for a moment, while
    // the window is still being resized; nothing is written outside the surface.
    ScreenPlacement placement =
        ScreenPlacement::Integer(width_, height_, width, height);
    int scale = static_cast<int>(placement.scale);
    SDL_Rect block = {static_cast<int>(placement.x), static_cast<int>(placement.y), 0, 0};
    // Clips the enlarged picture to both the presentation area and the surface. With width 320,
    // scale 2 and x 80, and width_ 800 but surface->w 700, the result is min(640, 700 - 80) = 620.
    // A placement beyond the surface gives a negative value, which becomes 0.
    block.w = std::max(0, std::min(width * scale, std::min(width_, surface->w) - block.x));
    block.h = std::max(0, std::min(height * scale, std::min(height_, surface->h) - block.y));

    if (block.w > 0 && block.h > 0) {
        bool locked = SDL_MUSTLOCK(surface);
        // A surface that needs a lock must have it before its pixels are touched. If locking
        // fails, the frame is skipped, borders and all.
        if (locked && SDL_LockSurface(surface) != 0) {
            DebugText("SDL_LockSurface failed: %s\n", SDL_GetError());
            return;
        }
        const SDL_PixelFormat& format = *surface->format;
        // Only GetSurface's formats reach here, so anything that is neither RGB565 nor exact XRGB
        // is a packed layout of 2 or 4 bytes.
        if (format.format == SDL_PIXELFORMAT_RGB565) {
            WriteBlock<uint16_t>(surface, block, colorData, width, scale, modulateColor, ScreenColor::Keep());
        } else if (IsXrgb(format)) {
            WriteBlock<uint32_t>(surface, block, colorData, width, scale, modulateColor, WidenXrgb());
        } else if (format.BytesPerPixel == 2) {
            WriteBlock<uint16_t>(
                surface, block, colorData, width, scale, modulateColor, WidenPacked<uint16_t>{&format});
        } else {
            WriteBlock<uint32_t>(
                surface, block, colorData, width, scale, modulateColor, WidenPacked<uint32_t>{&format});
        }
        if (locked)
            SDL_UnlockSurface(surface);
    }

    int right = block.x + block.w;
    int bottom = block.y + block.h;
    // Full-width strips go above and below the block, and side strips at the block's height. With
    // an empty block, bottom equals block.y, so the upper and lower strips alone cover the
    // surface.
    const SDL_Rect bands[] = {
        {0, 0, surface->w, block.y},
        {0, bottom, surface->w, surface->h - bottom},
        {0, block.y, block.x, block.h},
        {right, block.y, surface->w - right, block.h},
    };
    SDL_FillRects(surface, bands, 4, SDL_MapRGB(surface->format, 0, 0, 0));
}

bool Platform_SDL_Screen_Surface::Present(const uint16_t* colorData, int width, int height,
                                          uint16_t modulateColor, uint16_t backgroundColor)
{
    // The window around the picture stays black.
    (void)backgroundColor;
    // Stored before the surface is fetched, so cursor mapping follows the latest picture size even
    // when the frame fails.
    lastWidth_ = width;
    lastHeight_ = height;
    SDL_Surface* surface = GetSurface();
    if (!surface)
        return false;
    WritePicture(surface, colorData, width, height, modulateColor);
    // The wait falls between writing and updating, so the finished frame reaches the window at the
    // paced moment.
    pacer_.Wait();
    if (SDL_UpdateWindowSurface(window_) != 0) {
        DebugText("SDL_UpdateWindowSurface failed: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void Platform_SDL_Screen_Surface::TransformCursorCoordinates(float* x, float* y)
{
    // Uses the same presentation area and picture size that WritePicture placed the picture with.
    ScreenPlacement::ToPicture(false, width_, height_, lastWidth_, lastHeight_, x, y);
}
