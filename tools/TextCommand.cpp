#include "tools/TextCommand.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/Asset.h"
#include "assets/Filename.h"
#include "render/Bitmap_16bit.h"
#include "render/PngWriter.h"
#include "render/RgbaFrame.h"
#include "render/cBitmapFont.h"
#include "tools/OutputFile.h"
#include "tools/QbbTool.h"

namespace {

// Cells beyond this are not a font's: they would only make huge sheets.
constexpr int kMaxCell = 1024;
// Space left around the glyphs in the picture.
constexpr int kMargin = 4;

bool ParseColor(const char* text, unsigned& value)
{
    if (!text || std::strlen(text) != 6) {
        return false;
    }
    char* end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 16);
    if (*end != 0 || text[0] == '-' || text[0] == '+') {
        return false;
    }
    value = unsigned(parsed);
    return true;
}

float Channel(unsigned rgb, int shift)
{
    return float((rgb >> shift) & 0xFF) / 255;
}

uint16_t ToRgb565(unsigned rgb)
{
    return uint16_t((((rgb >> 16) & 0xFF) >> 3) << 11 | (((rgb >> 8) & 0xFF) >> 2) << 5 |
                    ((rgb & 0xFF) >> 3));
}

// The area the visible glyphs of the last layout cover.
struct Extent {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
};

} // namespace

bool TextCommand::Parse(int argc, const char* const* argv, UsageProblem& problem)
{
    if (argc < 3) {
        return false;
    }
    fontPath = argv[0];
    text = argv[1];
    outputPath = argv[2];
    const int large = 1 << 20;
    for (int i = 3; i < argc; ++i) {
        const char* option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool good = false;
        if (std::strcmp(option, "--cell") == 0) {
            good = problem.Number(option, value, 1, kMaxCell, cellWidth) &&
                problem.Number(option, i + 2 < argc ? argv[i + 2] : nullptr, 1, kMaxCell, cellHeight);
            ++i;
        } else if (std::strcmp(option, "--spacing") == 0) {
            good = problem.Number(option, value, -kMaxCell, kMaxCell, letterSpacing);
        } else if (std::strcmp(option, "--space") == 0) {
            good = problem.Number(option, value, 0, kMaxCell, spaceWidth);
        } else if (std::strcmp(option, "--line-height") == 0) {
            good = problem.Number(option, value, 0, kMaxCell, lineHeight);
        } else if (std::strcmp(option, "--wrap") == 0) {
            good = problem.Number(option, value, 0, large, wrapWidth);
        } else if (std::strcmp(option, "--align") == 0) {
            good = problem.Number(option, value, 0, 2, alignment);
        } else if (std::strcmp(option, "--color") == 0 || std::strcmp(option, "--background") == 0) {
            good = ParseColor(value, std::strcmp(option, "--color") == 0 ? color : background);
            if (!good) {
                problem.Wrong(option, value, "a colour of six hexadecimal digits, RRGGBB, is wanted");
            }
        } else {
            problem.Unknown(option);
        }
        if (!good) {
            return false;
        }
        ++i;
    }
    return true;
}

int TextCommand::Run()
{
    Asset probe{Filename(fontPath)};
    if (!probe.Open()) {
        std::fprintf(err, "qbbtool: %s: cannot open the file\n", fontPath);
        return QbbTool::kExitUnreadable;
    }
    probe.Close();

    cBitmapFont font(fontPath, cellWidth, cellHeight, letterSpacing, spaceWidth, lineHeight, 1);
    font.DrawText(nullptr, 0, 0, text, nullptr, alignment, 0, wrapWidth, 0, 0);
    const TextLayoutItem* items = font.GetLayoutItems();
    Extent extent;
    for (size_t i = 0; text[i]; ++i) {
        if (!items[i].visible) {
            continue;
        }
        const cBitmapFont::Glyph box = font.GetGlyph(0, items[i].character);
        extent.left = std::min(extent.left, items[i].x);
        extent.top = std::min(extent.top, items[i].y);
        extent.right = std::max(extent.right, items[i].x + box.x2 - box.x1);
        extent.bottom = std::max(extent.bottom, items[i].y + box.y2 - box.y1);
    }
    if (extent.right < extent.left) {
        extent = {0, 0, 0, 0};
    }
    const int64_t width = int64_t(extent.right) - extent.left + 1 + 2 * kMargin;
    const int64_t height = int64_t(extent.bottom) - extent.top + 1 + 2 * kMargin;
    // Refused before anything is drawn or written.
    std::string tooLarge;
    if (width > kMaxPngSide || height > kMaxPngSide) {
        tooLarge = "more than the " + std::to_string(kMaxPngSide) +
            " a side libpng writes (--wrap N breaks the text into lines)";
    } else if (width * height > RgbaFrame::kMaxPixels) {
        tooLarge = "too large";
    }
    if (!tooLarge.empty()) {
        std::fprintf(err,
                     "qbbtool: the text would make a picture of %lld x %lld pixels, %s\n",
                     static_cast<long long>(width),
                     static_cast<long long>(height),
                     tooLarge.c_str());
        return QbbTool::kExitUnreadable;
    }

    Bitmap_16bit picture(static_cast<int>(width), static_cast<int>(height));
    picture.Fill(ToRgb565(background), 255);
    font.SetLayerColor(0, Channel(color, 16), Channel(color, 8), Channel(color, 0), 1);
    font.DrawText(
        &picture, kMargin - extent.left, kMargin - extent.top, text, nullptr, alignment, 0, wrapWidth, 0, 0);
    RgbaFrame pixels;
    std::vector<uint8_t> png;
    std::string error;
    if (!pixels.Expand(picture)) {
        std::fprintf(err, "qbbtool: %s\n", pixels.GetProblem());
        return QbbTool::kExitUnreadable;
    }
    if (!EncodePng(pixels.GetWidth(), pixels.GetHeight(), pixels.GetPixels(), png, error) ||
        !OutputFile::WriteWhole(outputPath, png.data(), png.size(), error)) {
        std::fprintf(err, "qbbtool: %s\n", error.c_str());
        return QbbTool::kExitUnreadable;
    }
    return QbbTool::kExitDone;
}
