#include "support/XWindowCapture.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

namespace {

// _NET_FRAME_EXTENTS: left, right, top, bottom, set by the window manager.
bool FrameExtents(Display* display, Window window, long extents[4])
{
    Atom property = XInternAtom(display, "_NET_FRAME_EXTENTS", True);
    if (property == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    bool found =
        XGetWindowProperty(
            display, window, property, 0, 4, False, XA_CARDINAL, &type, &format, &count, &remaining, &data) ==
            Success &&
        type == XA_CARDINAL && format == 32 && count == 4;
    if (found) {
        for (int i = 0; i < 4; ++i)
            extents[i] = reinterpret_cast<long*>(data)[i];
    }
    if (data)
        XFree(data);
    return found;
}

} // namespace

void XWindowCapture::ReadFrameExtents(Display* display, unsigned long window)
{
    long extents[4];
    if (FrameExtents(display, window, extents)) {
        frameLeft = static_cast<int>(extents[0]);
        frameTop = static_cast<int>(extents[2]);
    }
}

unsigned long XWindowCapture::XWindowOf(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return 0;
    return info.info.x11.window;
}

bool XWindowCapture::Capture(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    Window xwindow = info.info.x11.window;
    XSync(display, False);

    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, xwindow, &attributes))
        return false;
    Window child;
    XTranslateCoordinates(display, xwindow, attributes.root, 0, 0, &x, &y, &child);
    ReadFrameExtents(display, xwindow);
    width = attributes.width;
    height = attributes.height;
    depth = attributes.depth;

    XImage* image = XGetImage(display,
                              xwindow,
                              0,
                              0,
                              static_cast<unsigned>(width),
                              static_cast<unsigned>(height),
                              AllPlanes,
                              ZPixmap);
    if (!image)
        return false;
    pixels.resize(static_cast<size_t>(width) * height);
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px)
            pixels[static_cast<size_t>(py) * width + px] = static_cast<uint32_t>(XGetPixel(image, px, py));
    }
    XDestroyImage(image);
    return true;
}
