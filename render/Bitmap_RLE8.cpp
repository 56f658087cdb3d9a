#include "render/Bitmap_RLE8.h"

#include "assets/Asset.h"
#include "render/BitmapFile.h"
#include "render/BlitKernels.h"
#include "render/EncodedRuns.h"
#include "render/Rgb565.h"
#include "render/RunWindow.h"

#include <algorithm>

// Data section, little-endian:
//   width, height, hPitch, vPitch   uint16 each
//   paletteCount                    uint8
//   palette                         paletteCount RGB565 words
//   transparentIndex                uint8, 0 or 1
//   opaqueSize                      int32, then that many bytes of opaque stream
//   alphaSize                       int32, then that many bytes of translucent stream
//   hOffset, vOffset                uint16 each
//
// Both streams cover the stored area row by row, top to bottom; a row is
// exactly hPitch pixels of runs and no run crosses into the next row. A run
// starts with a control byte k:
//   opaque stream       k >= 128: k - 128 palette indices follow
//                       k <  128: k pixels of the one index that follows
//   translucent stream  k >= 128: k - 128 (alpha, index) pairs follow
//                       k <  128: k pixels of the one pair that follows
// An opaque index 255 is no pixel when transparentIndex is set; a
// translucent pixel of alpha 0 is no pixel.

namespace {

// Calls visit(row, column, count, literal, entries) for each run in order,
// entries being the bytes after the control byte. Stops when the stream's
// end cuts a run, a run passes its row's end or visit answers false, and
// answers the bytes of the runs walked through.
template <class Visit>
int32_t WalkRuns(const uint8_t* stream, int32_t size, int entryBytes, int rowLength, int rows, Visit&& visit)
{
    int32_t position = 0;
    for (int row = 0; row < rows; ++row) {
        int column = 0;
        while (column < rowLength) {
            if (position >= size) {
                return position;
            }
            const unsigned control = stream[position];
            const bool literal = control >= 128;
            const int count = literal ? int(control - 128) : int(control);
            const int32_t bytes = 1 + (literal ? count : 1) * entryBytes;
            if (bytes > size - position || count > rowLength - column ||
                !visit(row, column, count, literal, stream + position + 1)) {
                return position;
            }
            position += bytes;
            column += count;
        }
    }
    return position;
}

// Indices are bytes: the palette and its tinted copy always hold 256
// entries (those past the file's colours 0), so a lookup never leaves them
// and the translucent pixels of alpha 0, whose indices are not checked,
// need no test before theirs.
constexpr int paletteEntries = 256;

} // namespace

Bitmap_RLE8::~Bitmap_RLE8()
{
    FreeStreams();
}

void Bitmap_RLE8::FreeStreams()
{
    delete[] opaqueRuns;
    delete[] alphaRuns;
    delete[] palette;
    delete[] tintedPalette;
    opaqueRuns = alphaRuns = nullptr;
    palette = tintedPalette = nullptr;
    activePalette = nullptr;
    opaqueSize = alphaSize = opaqueUsable = alphaUsable = 0;
    paletteCount = 0;
}

StringId Bitmap_RLE8::GetType() const
{
    static const StringId type("Bitmap_RLE8");
    return type;
}

int Bitmap_RLE8::GetWidth(int transformation)
{
    return SwapsSides(transformation) ? height : width;
}

int Bitmap_RLE8::GetHeight(int transformation)
{
    return SwapsSides(transformation) ? width : height;
}

uint8_t Bitmap_RLE8::GetPixelAlpha(int x, int y, int transformation)
{
    if (x < 0 || y < 0 || x >= GetWidth(transformation) || y >= GetHeight(transformation)) {
        return 0;
    }
    int ux = x;
    int uy = y;
    UntransformPoint<int>(ux, uy, width, height, transformation);
    const int sx = ux - hOffset;
    const int sy = uy - vOffset;
    if (sx < 0 || sy < 0 || sx >= hPitch || sy >= vPitch) {
        return 0;
    }
    uint8_t alpha = 0;
    WalkRuns(opaqueRuns,
             opaqueUsable,
             1,
             hPitch,
             sy + 1,
             [&](int row, int column, int count, bool literal, const uint8_t* entries) {
                 if (row < sy || sx >= column + count) {
                     return true;
                 }
                 alpha = (literal ? entries[sx - column] : entries[0]) != 255 ? 255 : 0;
                 return false;
             });
    return alpha;
}

void Bitmap_RLE8::SelectPalette(uint16_t color)
{
    if (color == 0xFFFF || paletteCount == 0) {
        activePalette = palette;
        return;
    }
    if (!tintedPalette) {
        tintedPalette = new uint16_t[paletteEntries]();
    }
    for (int i = 0; i < paletteCount; ++i) {
        tintedPalette[i] = Modulate565(palette[i], color);
    }
    activePalette = tintedPalette;
}

bool Bitmap_RLE8::PlaceRegion(int x1, int y1, int x2, int y2, Bitmap& target, int x, int y, RunWindow& w)
{
    // The window is the region as placed in the target, cut to the
    // target's stored area; a region that does not start at 0, 0 shifts the
    // picture by its corner, as the planar classes do.
    const int64_t targetX = int64_t(x) - target.GetHOffset();
    const int64_t targetY = int64_t(y) - target.GetVOffset();
    w.color = target.GetColorData();
    w.alpha = target.GetAlphaData();
    w.pitch = target.GetHPitch();
    w.originX = targetX - x1 + hOffset;
    w.originY = targetY - y1 + vOffset;
    w.left = std::max<int64_t>({targetX, 0, w.originX});
    w.top = std::max<int64_t>({targetY, 0, w.originY});
    w.right = std::min<int64_t>({targetX + int64_t(x2) - x1 + 1, w.pitch, w.originX + hPitch});
    w.bottom = std::min<int64_t>({targetY + int64_t(y2) - y1 + 1, target.GetVPitch(), w.originY + vPitch});
    return !w.IsEmpty();
}

void Bitmap_RLE8::Blit(int x1, int y1, int x2, int y2, Bitmap* target, int x, int y, uint16_t color,
                       uint8_t alpha, int)
{
    RunWindow w;
    if ((!opaqueRuns && !alphaRuns) || alpha == 0 || !target ||
        !PlaceRegion(x1, y1, x2, y2, *target, x, y, w) || !w.color) {
        return;
    }
    SelectPalette(color);
    PaletteStream stream;
    stream.rowLength = hPitch;
    stream.window = w;
    stream.whole = w.left <= w.originX && w.right >= w.originX + hPitch && w.top <= w.originY &&
        w.bottom >= w.originY + vPitch;
    stream.palette = activePalette;
    stream.opacity = alpha;
    // The opaque stream first, the translucent one over it.
    stream.runs = opaqueRuns;
    stream.size = opaqueUsable;
    stream.hole = transparentIndex ? 255 : 256;
    DrawPaletteOpaqueRuns(stream);
    stream.runs = alphaRuns;
    stream.size = alphaUsable;
    DrawPaletteTranslucentRuns(stream);
}

void Bitmap_RLE8::Blit(Bitmap* target, int x, int y, uint16_t color, uint8_t alpha, int transformation)
{
    Blit(0, 0, width - 1, height - 1, target, x, y, color, alpha, transformation);
}

void Bitmap_RLE8::Copy(int x1, int y1, int x2, int y2, Bitmap* target, int x, int y, uint16_t color, int)
{
    RunWindow w;
    if ((!opaqueRuns && !alphaRuns) || !target || !PlaceRegion(x1, y1, x2, y2, *target, x, y, w) ||
        (!w.color && !w.alpha)) {
        return;
    }
    SelectPalette(color);
    // Copies are rare (nothing draws them each frame): one plain loop with
    // the plane tests is enough here.
    auto write = [&](int64_t row, int64_t column, uint16_t value, uint8_t a) {
        const int64_t entry = (w.originY + row) * w.pitch + column;
        if (w.color) {
            w.color[entry] = value;
        }
        if (w.alpha) {
            w.alpha[entry] = a;
        }
    };
    WalkRuns(opaqueRuns,
             opaqueUsable,
             1,
             hPitch,
             vPitch,
             [&](int row, int column, int count, bool literal, const uint8_t* entries) {
                 int64_t first = 0;
                 int64_t last = 0;
                 if (w.Clip(row, column, count, first, last)) {
                     for (int64_t tx = first; tx < last; ++tx) {
                         const uint8_t index = literal ? entries[tx - w.originX - column] : entries[0];
                         if (!(transparentIndex && index == 255)) {
                             write(row, tx, activePalette[index], 255);
                         }
                     }
                 }
                 return true;
             });
    // Translucent pixels of alpha 0 are no pixels, in literal runs too.
    WalkRuns(alphaRuns,
             alphaUsable,
             2,
             hPitch,
             vPitch,
             [&](int row, int column, int count, bool literal, const uint8_t* entries) {
                 int64_t first = 0;
                 int64_t last = 0;
                 if (w.Clip(row, column, count, first, last)) {
                     for (int64_t tx = first; tx < last; ++tx) {
                         const uint8_t* pair = literal ? entries + 2 * (tx - w.originX - column) : entries;
                         if (pair[0] != 0) {
                             write(row, tx, activePalette[pair[1]], pair[0]);
                         }
                     }
                 }
                 return true;
             });
}

void Bitmap_RLE8::Copy(Bitmap* target, int x, int y, uint16_t color, int transformation)
{
    Copy(0, 0, width - 1, height - 1, target, x, y, color, transformation);
}

int32_t Bitmap_RLE8::UsableBytes(const uint8_t* stream, int32_t size, bool translucent) const
{
    auto drawable = [&](uint8_t index) {
        return index < paletteCount || (!translucent && transparentIndex && index == 255);
    };
    return WalkRuns(stream,
                    size,
                    translucent ? 2 : 1,
                    hPitch,
                    vPitch,
                    [&](int, int, int count, bool literal, const uint8_t* entries) {
                        const int entryBytes = translucent ? 2 : 1;
                        const int entryCount = literal ? count : 1;
                        for (int i = 0; i < entryCount; ++i) {
                            const uint8_t* entry = entries + i * entryBytes;
                            if (translucent ? (entry[0] != 0 && !drawable(entry[1])) : !drawable(entry[0])) {
                                return false;
                            }
                        }
                        return true;
                    });
}

void Bitmap_RLE8::Save(Asset& asset)
{
    BitmapFile::Save(*this, asset, BitmapFile::Kind_RLE8);
}

void Bitmap_RLE8::Load(Asset& asset)
{
    BitmapFile::Load(*this, asset, BitmapFile::Kind_RLE8);
}

void Bitmap_RLE8::WriteData(Asset& asset)
{
    BitmapFile::WriteUInt16(asset, width);
    BitmapFile::WriteUInt16(asset, height);
    BitmapFile::WriteUInt16(asset, hPitch);
    BitmapFile::WriteUInt16(asset, vPitch);
    BitmapFile::WriteByte(asset, paletteCount);
    BitmapFile::WriteColors(asset, palette, paletteCount);
    BitmapFile::WriteByte(asset, transparentIndex ? 1 : 0);
    BitmapFile::WriteInt32(asset, opaqueSize);
    BitmapFile::WriteBytes(asset, opaqueRuns, size_t(opaqueSize));
    BitmapFile::WriteInt32(asset, alphaSize);
    BitmapFile::WriteBytes(asset, alphaRuns, size_t(alphaSize));
    BitmapFile::WriteUInt16(asset, hOffset);
    BitmapFile::WriteUInt16(asset, vOffset);
}

void Bitmap_RLE8::SetRuns(const EncodedRuns& runs)
{
    FreeStreams();
    width = uint16_t(runs.width);
    height = uint16_t(runs.height);
    hOffset = uint16_t(runs.x);
    vOffset = uint16_t(runs.y);
    hPitch = uint16_t(runs.storedWidth);
    vPitch = uint16_t(runs.storedHeight);
    paletteCount = uint8_t(std::min<size_t>(runs.palette.size(), 255));
    palette = new uint16_t[paletteEntries]();
    std::copy(runs.palette.begin(), runs.palette.begin() + paletteCount, palette);
    transparentIndex = runs.transparentIndex;
    opaqueRuns = CopyStream(runs.opaque);
    opaqueSize = int32_t(runs.opaque.size());
    alphaRuns = CopyStream(runs.translucent);
    alphaSize = int32_t(runs.translucent.size());
    opaqueUsable = UsableBytes(opaqueRuns, opaqueSize, false);
    alphaUsable = UsableBytes(alphaRuns, alphaSize, true);
}

void Bitmap_RLE8::ReadData(Asset& asset)
{
    FreeStreams();
    width = BitmapFile::ReadUInt16(asset);
    height = BitmapFile::ReadUInt16(asset);
    hPitch = BitmapFile::ReadUInt16(asset);
    vPitch = BitmapFile::ReadUInt16(asset);
    paletteCount = BitmapFile::ReadByte(asset);
    palette = new uint16_t[paletteEntries]();
    BitmapFile::ReadColors(asset, palette, paletteCount);
    transparentIndex = BitmapFile::ReadByte(asset) != 0;
    opaqueSize = BitmapFile::ReadStream(asset, BitmapFile::ReadInt32(asset), opaqueRuns);
    alphaSize = BitmapFile::ReadStream(asset, BitmapFile::ReadInt32(asset), alphaRuns);
    hOffset = BitmapFile::ReadUInt16(asset);
    vOffset = BitmapFile::ReadUInt16(asset);
    opaqueUsable = UsableBytes(opaqueRuns, opaqueSize, false);
    alphaUsable = UsableBytes(alphaRuns, alphaSize, true);
}
