#include "render/LogicalPlanes.h"

#include "render/Bitmap_16bitAlpha.h"
#include "render/Bitmap_RLE16.h"
#include "render/Transformation.h"

namespace {

// Zeroed colour and alpha planes over a whole logical area; none when
// memory runs out.
class ZeroedPlanes : public Bitmap_16bitAlpha {
public:
    ZeroedPlanes(int logicalWidth, int logicalHeight)
    {
        width = hPitch = logicalWidth;
        height = vPitch = logicalHeight;
        AllocatePlanes(true, true);
    }
};

} // namespace

LogicalPlanes::LogicalPlanes() = default;
LogicalPlanes::~LogicalPlanes() = default;

const uint16_t* LogicalPlanes::GetColors() const
{
    return planes->GetColorData();
}

const uint8_t* LogicalPlanes::GetAlphas() const
{
    return planes->GetAlphaData();
}

bool LogicalPlanes::Expand(Bitmap& frame)
{
    width = frame.GetWidth(Transformation_None);
    height = frame.GetHeight(Transformation_None);
    if (width <= 0 || height <= 0) {
        problem = "no pixels to write";
        return false;
    }
    if (int64_t(width) * height > kMaxPixels) {
        problem = "too many pixels to write";
        return false;
    }
    // A frame of a small stored area can have a large logical size: what it
    // takes here is only known to fit once it is allocated.
    planes.reset(new ZeroedPlanes(width, height));
    if (!planes->GetColorData() || !planes->GetAlphaData()) {
        problem = "not enough memory for its pixels";
        return false;
    }
    // Copied unblended: a copy writes each class's colour and alpha as they
    // are, and leaves 0 wherever the frame stores nothing.
    static const StringId rle16("Bitmap_RLE16");
    if (frame.GetType() == rle16) {
        // Its copy does nothing by design; the decode writes what it holds.
        static_cast<Bitmap_RLE16&>(frame).Decode(planes.get(), 0, 0);
    } else {
        frame.Copy(planes.get(), 0, 0, 0xFFFF, Transformation_None);
    }
    return true;
}

bool LogicalPlanes::Transform(int transformation)
{
    if (!planes || transformation == Transformation_None) {
        return true;
    }
    // The planes drawn turned: the copy kernels walk the source as the
    // transformation says. The region is given in turned coordinates; the
    // whole-bitmap copy would take it from the untransformed size.
    const int turnedWidth = planes->GetWidth(transformation);
    const int turnedHeight = planes->GetHeight(transformation);
    std::unique_ptr<Bitmap_16bitAlpha> turned(new ZeroedPlanes(turnedWidth, turnedHeight));
    if (!turned->GetColorData()) {
        problem = "not enough memory for its pixels";
        return false;
    }
    planes->Copy(0, 0, turnedWidth - 1, turnedHeight - 1, turned.get(), 0, 0, 0xFFFF, transformation);
    width = turned->GetWidth(Transformation_None);
    height = turned->GetHeight(Transformation_None);
    planes = std::move(turned);
    return true;
}
