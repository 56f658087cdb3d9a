/*
 * Turns a frame's logical pixels into a new Bitmap of a requested kind, allocated with new for the
 * caller. The flat kinds use PlaneFrame, a subclass of each plane class that sets the frame's
 * dimensions and copies rows of colour and alpha out of LogicalPlanes. Planes then rejects such a
 * frame when a plane it asked for was not allocated. The cropped kind first finds the visible
 * rectangle with VisibleArea and stores only that area, with its offset. The run-length kinds hand
 * both planes to RunLengthEncoder and give the runs to a new RLE bitmap; failures return null with
 * a reason in problem.
 */
#include "tools/EncodeFrame.h"

#include <algorithm>
#include <cstring>

#include "render/Bitmap_16bit.h"
#include "render/Bitmap_16bitAlpha.h"
#include "render/Bitmap_16bitAlphaCrop.h"
#include "render/Bitmap_Alpha.h"
#include "render/Bitmap_RLE16.h"
#include "render/Bitmap_RLE8.h"
#include "render/EncodedRuns.h"
#include "render/LogicalPlanes.h"
#include "render/RunLengthEncoder.h"

namespace {

// A frame of one of the plane classes over a stored area of the logical
// pixels, its planes copied from them.
template <class Class>
class PlaneFrame : public Class {
public:
    PlaneFrame(const LogicalPlanes& planes, int x, int y, int storedWidth, int storedHeight, bool withColor,
               bool withAlpha)
    {
        // width and height are always the whole frame; the offsets and pitches describe the stored
        // area within it. For the uncropped kinds, that area is the whole frame at offset 0.
        this->width = planes.GetWidth();
        this->height = planes.GetHeight();
        this->hOffset = x;
        this->vOffset = y;
        this->hPitch = storedWidth;
        this->vPitch = storedHeight;
        // An empty stored area, as for a wholly transparent crop, keeps its dimensions but
        // allocates no planes; Complete counts it as complete.
        if (storedWidth <= 0 || storedHeight <= 0) {
            return;
        }
        this->AllocatePlanes(withColor, withAlpha);
        for (int row = 0; row < this->vPitch; ++row) {
            // The source is indexed by the full frame width and the destination by the stored
            // width. For example, with x = 3, y = 2, a frame 10 wide and row 1, from is 33; with a
            // stored width of 4, to is 4.
            const size_t from = size_t(y + row) * size_t(planes.GetWidth()) + size_t(x);
            const size_t to = size_t(row) * size_t(storedWidth);
            if (this->colorData) {
                // Colours take 2 bytes per pixel, alphas 1.
                std::memcpy(this->colorData + to, planes.GetColors() + from, size_t(storedWidth) * 2);
            }
            if (this->alphaData) {
                std::memcpy(this->alphaData + to, planes.GetAlphas() + from, size_t(storedWidth));
            }
        }
    }
    // Whether the planes asked for were allocated.
    bool Complete(bool withColor, bool withAlpha) const
    {
        // A zero stored width needs no planes; otherwise every plane asked for must have a
        // non-null pointer.
        return this->hPitch == 0 || ((!withColor || this->colorData) && (!withAlpha || this->alphaData));
    }
};

template <class Class>
Bitmap* Planes(const LogicalPlanes& planes, int x, int y, int w, int h, bool withColor, bool withAlpha,
               std::string& problem)
{
    auto* frame = new PlaneFrame<Class>(planes, x, y, w, h, withColor, withAlpha);
    if (!frame->Complete(withColor, withAlpha)) {
        delete frame;
        problem = "not enough memory for its pixels";
        return nullptr;
    }
    return frame;
}

// The smallest rectangle holding every pixel whose alpha is not 0; empty
// (w = h = 0) when there is none.
void VisibleArea(const LogicalPlanes& planes, int& x, int& y, int& w, int& h)
{
    // The minimums start past the last pixel and the maximums at -1, so the first visible pixel
    // replaces them; maxY is simply the current row because rows ascend.
    int minX = planes.GetWidth();
    int minY = planes.GetHeight();
    int maxX = -1;
    int maxY = -1;
    for (int row = 0; row < planes.GetHeight(); ++row) {
        const uint8_t* alphas = planes.GetAlphas() + size_t(row) * size_t(planes.GetWidth());
        for (int column = 0; column < planes.GetWidth(); ++column) {
            if (alphas[column] != 0) {
                minX = std::min(minX, column);
                maxX = std::max(maxX, column);
                minY = std::min(minY, row);
                maxY = row;
            }
        }
    }
    // For example, visible pixels only at (2,5) and (4,7) give x = 2, y = 5, w = 3, h = 3. With no
    // visible pixel, maxX stays -1 and minX stays the width, so w and h clamp to 0 at the origin.
    x = maxX < 0 ? 0 : minX;
    y = maxY < 0 ? 0 : minY;
    w = maxX - minX + 1 > 0 ? maxX - minX + 1 : 0;
    h = maxY - minY + 1 > 0 ? maxY - minY + 1 : 0;
}

} // namespace

Bitmap* EncodeFrame(const LogicalPlanes& planes, BitmapFile::Kind kind, bool quantize, std::string& problem)
{
    const int width = planes.GetWidth();
    const int height = planes.GetHeight();
    switch (kind) {
    case BitmapFile::Kind_16bit:
        return Planes<Bitmap_16bit>(planes, 0, 0, width, height, true, false, problem);
    case BitmapFile::Kind_16bitAlpha:
        return Planes<Bitmap_16bitAlpha>(planes, 0, 0, width, height, true, true, problem);
    case BitmapFile::Kind_Alpha:
        return Planes<Bitmap_Alpha>(planes, 0, 0, width, height, false, true, problem);
    case BitmapFile::Kind_16bitAlphaCrop: {
        int x, y, w, h;
        VisibleArea(planes, x, y, w, h);
        return Planes<Bitmap_16bitAlphaCrop>(planes, x, y, w, h, true, true, problem);
    }
    case BitmapFile::Kind_RLE8: {
        RunLengthEncoder encoder(planes.GetColors(), planes.GetAlphas(), width, height);
        EncodedRuns runs;
        // Only RLE8 encoding can fail; the encoder's own reason is passed on.
        if (!encoder.EncodeRLE8(quantize, runs)) {
            problem = encoder.GetProblem();
            return nullptr;
        }
        Bitmap_RLE8* frame = new Bitmap_RLE8;
        frame->SetRuns(runs);
        return frame;
    }
    case BitmapFile::Kind_RLE16: {
        RunLengthEncoder encoder(planes.GetColors(), planes.GetAlphas(), width, height);
        EncodedRuns runs;
        encoder.EncodeRLE16(runs);
        Bitmap_RLE16* frame = new Bitmap_RLE16;
        frame->SetRuns(runs);
        return frame;
    }
    // Any other kind is refused.
    default: problem = "no such class"; return nullptr;
    }
}
