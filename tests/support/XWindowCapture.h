#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Window;
typedef struct _XDisplay Display;

// What the X server shows of an SDL window's client area, read back with
// XGetImage on SDL's own connection (so everything SDL sent is there first).
struct XWindowCapture {
    int x = 0; // the client area's top-left corner on the root window
    int y = 0;
    // The window manager's frame around the client area (0 without one).
    int frameLeft = 0;
    int frameTop = 0;
    int width = 0;
    int height = 0;
    int depth = 0;
    // Pixel values as the server stores them: 0x00RRGGBB at depth 24, RGB565 at 16.
    std::vector<uint32_t> pixels;

    uint32_t At(int px, int py) const { return pixels[static_cast<size_t>(py) * width + px]; }

    // False when the window's X ids cannot be had or the image cannot be read.
    bool Capture(SDL_Window* window);

    // The X window behind an SDL window, 0 when there is none.
    static unsigned long XWindowOf(SDL_Window* window);

private:
    void ReadFrameExtents(Display* display, unsigned long window);
};
