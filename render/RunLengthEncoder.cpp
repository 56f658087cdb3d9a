#include "render/RunLengthEncoder.h"

#include <algorithm>
#include <cstdio>

#include "render/EncodedRuns.h"
#include "render/Palette.h"

namespace {

constexpr int kMaxRun = 127;
constexpr int kMaxSide = 65535;
constexpr int kMaxRecord = 65535;

// Entries repeated fewer times than this stay inside a literal run. A
// literal costs a byte a pixel (two in the translucent stream), but
// splitting it around a short repeat costs two more runs to walk on every
// draw, where a vector copies or skips the repeated pixels in passing; and
// a drawn picture's dithering repeats colours two or three times all over.
constexpr int kRepeatWorthARun = 16;

// One row of a Bitmap_RLE8 stream, each pixel an entry of entryBytes bytes
// (an index, or an alpha and an index). kRepeatWorthARun or more equal
// entries make a repeat run (control byte = count); anything else gathers
// into a literal run (control byte = 128 + count). Runs hold at most 127
// pixels and end at the row's end.
void EncodeRow(const uint8_t* entries, int count, int entryBytes, std::vector<uint8_t>& stream)
{
    const auto same = [&](int a, int b) {
        return std::equal(entries + a * entryBytes, entries + (a + 1) * entryBytes, entries + b * entryBytes);
    };
    const auto repeatLength = [&](int at) {
        int length = 1;
        while (at + length < count && length < kMaxRun && same(at, at + length)) {
            ++length;
        }
        return length;
    };
    for (int at = 0; at < count;) {
        const int repeat = repeatLength(at);
        if (repeat >= kRepeatWorthARun) {
            stream.push_back(uint8_t(repeat));
            stream.insert(stream.end(), entries + at * entryBytes, entries + (at + 1) * entryBytes);
            at += repeat;
            continue;
        }
        int end = at + 1;
        while (end < count && end - at < kMaxRun && repeatLength(end) < kRepeatWorthARun) {
            ++end;
        }
        stream.push_back(uint8_t(128 + end - at));
        stream.insert(stream.end(), entries + at * entryBytes, entries + end * entryBytes);
        at = end;
    }
}

// A Bitmap_RLE16 stream: records of (skip, count, entries) over the stored
// area read as one line of pixels. A skip may cross only one row end, so a
// longer gap takes records of no pixels first; nothing follows the last
// pixel drawn.
class RecordWriter {
public:
    RecordWriter(int storedWidth, std::vector<uint8_t>& out)
        : rowLength(storedWidth)
        , stream(out)
    { }

    // Appends the pixel at linear position p of the stored area, entryBytes bytes.
    void Add(int64_t p, const uint8_t* entry, int entryBytes)
    {
        if (countAt == kNoRecord || p != next || count == kMaxRecord) {
            int64_t gap = p - next;
            while (gap > kMaxRecord || column + gap >= 2 * int64_t(rowLength)) {
                const int64_t step = std::min<int64_t>(kMaxRecord, 2 * int64_t(rowLength) - 1 - column);
                Start(step);
                gap -= step;
            }
            Start(gap);
        }
        stream.insert(stream.end(), entry, entry + entryBytes);
        ++count;
        ++next;
        if (++column == rowLength) {
            column = 0;
        }
        stream[countAt] = uint8_t(count);
        stream[countAt + 1] = uint8_t(count >> 8);
    }

private:
    // A record of no pixels yet, skip pixels on.
    void Start(int64_t skip)
    {
        column += skip;
        if (column >= rowLength) {
            column -= rowLength;
        }
        next += skip;
        stream.push_back(uint8_t(skip));
        stream.push_back(uint8_t(skip >> 8));
        countAt = stream.size();
        stream.push_back(0);
        stream.push_back(0);
        count = 0;
    }
    int rowLength;
    std::vector<uint8_t>& stream;
    static constexpr size_t kNoRecord = ~size_t(0);
    size_t countAt = kNoRecord; // where the open record's count is
    int count = 0;
    int64_t next = 0;
    int64_t column = 0;
};

} // namespace

RunLengthEncoder::RunLengthEncoder(const uint16_t* pictureColors, const uint8_t* pictureAlphas,
                                   int pictureWidth, int pictureHeight)
    : colors(pictureColors)
    , alphas(pictureAlphas)
    , width(pictureWidth)
    , height(pictureHeight)
{ }

void RunLengthEncoder::PlaceStoredArea(EncodedRuns& runs) const
{
    runs = EncodedRuns();
    runs.width = width;
    runs.height = height;
    int minX = width;
    int minY = height;
    int maxX = -1;
    int maxY = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (alphas[size_t(y) * size_t(width) + size_t(x)] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = y;
            }
        }
    }
    if (maxX >= 0) {
        runs.x = minX;
        runs.y = minY;
        runs.storedWidth = maxX - minX + 1;
        runs.storedHeight = maxY - minY + 1;
    }
}

uint8_t RunLengthEncoder::Alpha(const EncodedRuns& runs, int column, int row) const
{
    return alphas[size_t(runs.y + row) * size_t(width) + size_t(runs.x + column)];
}

uint16_t RunLengthEncoder::Color(const EncodedRuns& runs, int column, int row) const
{
    return colors[size_t(runs.y + row) * size_t(width) + size_t(runs.x + column)];
}

bool RunLengthEncoder::EncodeRLE8(bool quantize, EncodedRuns& runs)
{
    if (width > kMaxSide || height > kMaxSide) {
        std::snprintf(problem,
                      sizeof(problem),
                      "%d x %d pixels is larger than a run-length 8-bit frame holds (%d a side)",
                      width,
                      height,
                      kMaxSide);
        return false;
    }
    Palette palette(colors, alphas, size_t(width) * size_t(height));
    if (!palette.Fits()) {
        if (!quantize) {
            std::snprintf(problem,
                          sizeof(problem),
                          "%d colours, more than the %d of a run-length 8-bit frame's palette",
                          palette.GetDistinctCount(),
                          Palette::kMaxColors);
            return false;
        }
        palette.Reduce();
    }
    PlaceStoredArea(runs);
    runs.palette = palette.GetColors();

    // Each stream ends after the last row that draws anything in it.
    int lastOpaqueRow = -1;
    int lastTranslucentRow = -1;
    for (int row = 0; row < runs.storedHeight; ++row) {
        for (int column = 0; column < runs.storedWidth; ++column) {
            const uint8_t alpha = Alpha(runs, column, row);
            if (alpha == 255) {
                lastOpaqueRow = row;
            } else {
                runs.transparentIndex = true;
                if (alpha != 0) {
                    lastTranslucentRow = row;
                }
            }
        }
    }
    std::vector<uint8_t> entries(size_t(runs.storedWidth) * 2);
    for (int row = 0; row <= lastOpaqueRow; ++row) {
        for (int column = 0; column < runs.storedWidth; ++column) {
            entries[size_t(column)] =
                Alpha(runs, column, row) == 255 ? palette.IndexOf(Color(runs, column, row)) : 255;
        }
        EncodeRow(entries.data(), runs.storedWidth, 1, runs.opaque);
    }
    for (int row = 0; row <= lastTranslucentRow; ++row) {
        for (int column = 0; column < runs.storedWidth; ++column) {
            const uint8_t alpha = Alpha(runs, column, row);
            const bool translucent = alpha != 0 && alpha != 255;
            entries[size_t(column) * 2] = translucent ? alpha : 0;
            entries[size_t(column) * 2 + 1] = translucent ? palette.IndexOf(Color(runs, column, row)) : 0;
        }
        EncodeRow(entries.data(), runs.storedWidth, 2, runs.translucent);
    }
    return true;
}

void RunLengthEncoder::EncodeRLE16(EncodedRuns& runs)
{
    PlaceStoredArea(runs);
    RecordWriter opaque(runs.storedWidth, runs.opaque);
    RecordWriter translucent(runs.storedWidth, runs.translucent);
    for (int row = 0; row < runs.storedHeight; ++row) {
        for (int column = 0; column < runs.storedWidth; ++column) {
            const int64_t p = int64_t(row) * runs.storedWidth + column;
            const uint16_t color = Color(runs, column, row);
            const uint8_t alpha = Alpha(runs, column, row);
            const uint8_t entry[3] = {uint8_t(color), uint8_t(color >> 8), alpha};
            if (alpha == 255) {
                opaque.Add(p, entry, 2);
            } else if (alpha != 0) {
                translucent.Add(p, entry, 3);
            }
        }
    }
}
