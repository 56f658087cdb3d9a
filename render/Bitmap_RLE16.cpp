#include "render/Bitmap_RLE16.h"

#include "assets/Asset.h"
#include "core/LittleEndian.h"
#include "render/BitmapFile.h"
#include "render/BlitKernels.h"
#include "render/EncodedRuns.h"
#include "render/Rgb565.h"
#include "render/RunWindow.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

// Data section, little-endian:
//   width, height, hPitch, vPitch   int32 each
//   opaqueSize                      int32, then that many bytes of opaque stream
//   alphaSize                       int32, then that many bytes of translucent stream
//   hOffset, vOffset                int32 each
//
// Each stream is a sequence of records read until its bytes are used up:
//   skip   uint16   pixels to move forward first
//   count  uint16   pixels that follow
//   then count entries: a colour word (opaque stream), or a colour word
//   and an alpha byte, packed (translucent stream).
// A column counter starts at 0 at the stored area's top-left; when it
// reaches hPitch the position moves to the start of the next row. A skip
// crosses at most one row end.

namespace {

// Calls visit(row, column, count, entries) for each row piece of each
// record, in order. Stops at a record cut by the stream's end, a skip that
// crosses more than one row end, or pixels that would pass the stored
// area, and answers the bytes of the records walked through.
template <class Visit>
int32_t WalkRecords(const uint8_t* stream, int32_t size, int entryBytes, int64_t rowLength, int64_t rows,
                    Visit&& visit)
{
    if (rowLength <= 0 || rows <= 0) {
        return 0;
    }
    int32_t position = 0;
    int64_t row = 0;
    int64_t column = 0;
    while (size - position >= 4) {
        const int64_t skip = LoadLE16(stream + position);
        const int64_t count = LoadLE16(stream + position + 2);
        if (count * entryBytes > size - position - 4) {
            break;
        }
        column += skip;
        if (column >= rowLength) {
            column -= rowLength;
            ++row;
        }
        if (column >= rowLength || (count > 0 && (rows - row) * rowLength - column < count)) {
            break;
        }
        const uint8_t* entries = stream + position + 4;
        for (int64_t left = count; left > 0;) {
            const int64_t piece = std::min(left, rowLength - column);
            visit(row, column, piece, entries);
            entries += piece * entryBytes;
            left -= piece;
            column += piece;
            if (column == rowLength) {
                column = 0;
                ++row;
            }
        }
        position += int32_t(4 + count * entryBytes);
    }
    return position;
}

// Calls draw(pixels, entries, count) for the part of each record piece that
// lies in the window: count target pixels from pixels, and their entries.
template <class Draw>
void DrawVisibleRecords(const uint8_t* stream, int32_t usable, int entryBytes, int64_t rowLength,
                        int64_t rows, const RunWindow& w, Draw&& draw)
{
    WalkRecords(stream,
                usable,
                entryBytes,
                rowLength,
                rows,
                [&](int64_t row, int64_t column, int64_t count, const uint8_t* entries) {
                    int64_t first = 0;
                    int64_t last = 0;
                    if (w.Clip(row, column, count, first, last)) {
                        draw(w.color + (w.originY + row) * w.pitch + first,
                             entries + entryBytes * (first - w.originX - column),
                             last - first);
                    }
                });
}

} // namespace

Bitmap_RLE16::~Bitmap_RLE16()
{
    FreeStreams();
}

void Bitmap_RLE16::FreeStreams()
{
    delete[] opaqueRuns;
    delete[] alphaRuns;
    opaqueRuns = alphaRuns = nullptr;
    opaqueSize = alphaSize = opaqueUsable = alphaUsable = 0;
}

StringId Bitmap_RLE16::GetType() const
{
    static const StringId type("Bitmap_RLE16");
    return type;
}

bool Bitmap_RLE16::PlaceWindow(Bitmap& target, int x, int y, RunWindow& w) const
{
    // Clipped to the target although the engine only draws these inside
    // it: a picture placed partly outside must not write outside the plane.
    w.color = target.GetColorData();
    w.alpha = target.GetAlphaData();
    w.pitch = target.GetHPitch();
    w.originX = int64_t(x) + hOffset - target.GetHOffset();
    w.originY = int64_t(y) + vOffset - target.GetVOffset();
    w.left = std::max<int64_t>(w.originX, 0);
    w.top = std::max<int64_t>(w.originY, 0);
    w.right = std::min<int64_t>(w.originX + hPitch, w.pitch);
    w.bottom = std::min<int64_t>(w.originY + vPitch, target.GetVPitch());
    return !w.IsEmpty();
}

void Bitmap_RLE16::Blit(int, int, int, int, Bitmap* target, int x, int y, uint16_t, uint8_t, int)
{
    RunWindow w;
    if (!target || !target->GetColorData() || !PlaceWindow(*target, x, y, w)) {
        return;
    }
    DrawVisibleRecords(opaqueRuns,
                       opaqueUsable,
                       2,
                       hPitch,
                       vPitch,
                       w,
                       [](uint16_t* pixels, const uint8_t* colors, int64_t count) {
                           if (kHostIsBigEndian) {
                               for (int64_t i = 0; i < count; ++i) {
                                   pixels[i] = LoadLE16(colors + 2 * i);
                               }
                           } else {
                               std::memcpy(pixels, colors, size_t(count) * 2);
                           }
                       });
    // The plain path blends the entries where they lie: parting them first
    // would only add a copy to its kernel's own work. The others part them
    // into colours and alphas a stretch at a time for their kernels.
    auto blendTranslucent = [&](auto plainPath) {
        DrawVisibleRecords(alphaRuns,
                           alphaUsable,
                           3,
                           hPitch,
                           vPitch,
                           w,
                           [](uint16_t* pixels, const uint8_t* entry, int64_t count) {
                               if constexpr (decltype(plainPath)::value) {
                                   for (int64_t i = 0; i < count; ++i, entry += 3) {
                                       pixels[i] = Blend565(pixels[i], LoadLE16(entry), entry[2]);
                                   }
                               } else {
                                   constexpr int64_t stretch = 256;
                                   uint16_t colors[stretch];
                                   uint8_t alphas[stretch];
                                   for (int64_t left = count; left > 0; left -= stretch, pixels += stretch) {
                                       const int64_t n = std::min(left, stretch);
                                       for (int64_t i = 0; i < n; ++i, entry += 3) {
                                           colors[i] = LoadLE16(entry);
                                           alphas[i] = entry[2];
                                       }
                                       BlendRow(pixels, colors, alphas, size_t(n), 255);
                                   }
                               }
                           });
    };
    if (GetBlitPath() == BlitPath_Scalar) {
        blendTranslucent(std::true_type());
    } else {
        blendTranslucent(std::false_type());
    }
}

void Bitmap_RLE16::Blit(Bitmap* target, int x, int y, uint16_t color, uint8_t alpha, int transformation)
{
    Blit(0, 0, width - 1, height - 1, target, x, y, color, alpha, transformation);
}

void Bitmap_RLE16::Decode(Bitmap* target, int x, int y)
{
    RunWindow w;
    if (!target || !PlaceWindow(*target, x, y, w)) {
        return;
    }
    auto decode = [&](int entryBytes, bool translucent) {
        return [&w, entryBytes, translucent](
                   int64_t row, int64_t column, int64_t count, const uint8_t* entries) {
            int64_t first = 0;
            int64_t last = 0;
            if (!w.Clip(row, column, count, first, last)) {
                return;
            }
            const int64_t rowStart = (w.originY + row) * w.pitch;
            const uint8_t* entry = entries + entryBytes * (first - w.originX - column);
            for (int64_t tx = first; tx < last; ++tx, entry += entryBytes) {
                if (w.color) {
                    w.color[rowStart + tx] = LoadLE16(entry);
                }
                if (w.alpha) {
                    w.alpha[rowStart + tx] = translucent ? entry[2] : 255;
                }
            }
        };
    };
    WalkRecords(opaqueRuns, opaqueUsable, 2, hPitch, vPitch, decode(2, false));
    WalkRecords(alphaRuns, alphaUsable, 3, hPitch, vPitch, decode(3, true));
}

void Bitmap_RLE16::Save(Asset& asset)
{
    BitmapFile::Save(*this, asset, BitmapFile::Kind_RLE16);
}

void Bitmap_RLE16::Load(Asset& asset)
{
    BitmapFile::Load(*this, asset, BitmapFile::Kind_RLE16);
}

void Bitmap_RLE16::WriteData(Asset& asset)
{
    BitmapFile::WriteInt32(asset, width);
    BitmapFile::WriteInt32(asset, height);
    BitmapFile::WriteInt32(asset, hPitch);
    BitmapFile::WriteInt32(asset, vPitch);
    BitmapFile::WriteInt32(asset, opaqueSize);
    BitmapFile::WriteBytes(asset, opaqueRuns, size_t(opaqueSize));
    BitmapFile::WriteInt32(asset, alphaSize);
    BitmapFile::WriteBytes(asset, alphaRuns, size_t(alphaSize));
    BitmapFile::WriteInt32(asset, hOffset);
    BitmapFile::WriteInt32(asset, vOffset);
}

void Bitmap_RLE16::SetRuns(const EncodedRuns& runs)
{
    FreeStreams();
    width = runs.width;
    height = runs.height;
    hOffset = runs.x;
    vOffset = runs.y;
    hPitch = runs.storedWidth;
    vPitch = runs.storedHeight;
    opaqueRuns = CopyStream(runs.opaque);
    opaqueSize = int32_t(runs.opaque.size());
    alphaRuns = CopyStream(runs.translucent);
    alphaSize = int32_t(runs.translucent.size());
    auto nothing = [](int64_t, int64_t, int64_t, const uint8_t*) {};
    opaqueUsable = WalkRecords(opaqueRuns, opaqueSize, 2, hPitch, vPitch, nothing);
    alphaUsable = WalkRecords(alphaRuns, alphaSize, 3, hPitch, vPitch, nothing);
}

void Bitmap_RLE16::ReadData(Asset& asset)
{
    FreeStreams();
    width = BitmapFile::ReadInt32(asset);
    height = BitmapFile::ReadInt32(asset);
    hPitch = BitmapFile::ReadInt32(asset);
    vPitch = BitmapFile::ReadInt32(asset);
    opaqueSize = BitmapFile::ReadStream(asset, BitmapFile::ReadInt32(asset), opaqueRuns);
    alphaSize = BitmapFile::ReadStream(asset, BitmapFile::ReadInt32(asset), alphaRuns);
    hOffset = BitmapFile::ReadInt32(asset);
    vOffset = BitmapFile::ReadInt32(asset);
    if (!InExtent(width) || !InExtent(height) || !InExtent(hPitch) || !InExtent(vPitch) ||
        !InExtent(hOffset) || !InExtent(vOffset)) {
        width = height = hPitch = vPitch = hOffset = vOffset = 0;
    }
    auto nothing = [](int64_t, int64_t, int64_t, const uint8_t*) {};
    opaqueUsable = WalkRecords(opaqueRuns, opaqueSize, 2, hPitch, vPitch, nothing);
    alphaUsable = WalkRecords(alphaRuns, alphaSize, 3, hPitch, vPitch, nothing);
}
