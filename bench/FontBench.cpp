// The game's font. DrawText of a 40-character line, layout included,
// against blitting the same glyph boxes to the same places directly: the
// "time ratio" column of RatioReporter is the layout's cost over the bare
// blits (1.20 would be 20% overhead). The constructor, which measures every
// box and 94 x 94 kerning pairs after loading the sheet, is reported
// against one frame of 16.7 ms in its "x_frame" column (0.25: a quarter
// of a frame).

#include "assets/ResourceManager.h"
#include "platform/Platform.h"
#include "platform/posix/Platform_Posix_FileSystem.h"
#include "render/Bitmap_16bit.h"
#include "render/ImageFormat.h"
#include "render/ImageFormat_PNG.h"
#include "render/cBitmapFont.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace {

const char kLine[] = "Your laugh is the nicest thing I heard.!";
static_assert(sizeof(kLine) - 1 == 40, "a 40-character line");
constexpr double kFrameSeconds = 1.0 / 60;

std::string FontPath()
{
    return std::string(QUIBB_GAME_DATA_DIR) + "/Fonts/Font.png";
}

struct FontScene {
    ResourceManager resources;
    Bitmap_16bit backBuffer{626, 596};
    std::unique_ptr<cBitmapFont> font;

    FontScene()
    {
        if (!Platform::GetPlatform_FileSystem()) {
            Platform::SetPlatform_FileSystem(new Platform_Posix_FileSystem);
        }
        ImageFormat::Register(ImageFormat_PNG::Test, ImageFormat_PNG::Create);
        font = std::make_unique<cBitmapFont>(FontPath().c_str(), 48, 56, 2, 20, 60, 1);
        font->SetLayerColor(0, 0, 0, 0, 1);
        backBuffer.Fill(0xFFFF, 255);
    }
};

void FontDrawText(benchmark::State& state)
{
    FontScene scene;
    for (auto _ : state) {
        scene.font->DrawText(&scene.backBuffer, 313, 521, kLine, nullptr, 1, 2, 0, 0, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(sizeof(kLine) - 1));
    state.SetLabel("peer=FontBlitBoxes");
}

// The same glyphs, boxes and places as DrawText's layout gave them.
void FontBlitBoxes(benchmark::State& state)
{
    FontScene scene;
    scene.font->DrawText(nullptr, 313, 521, kLine, nullptr, 1, 2, 0, 0, 0);
    const TextLayoutItem* items = scene.font->GetLayoutItems();
    BitmapStripRef sheet;
    LoadBitmapStrip(FontPath().c_str(), sheet, 1, Transformation_None);
    for (auto _ : state) {
        for (size_t i = 0; i < sizeof(kLine) - 1; ++i) {
            if (!items[i].visible) {
                continue;
            }
            const cBitmapFont::Glyph box = scene.font->GetGlyph(0, items[i].character);
            sheet.Blit(box.x1,
                       box.y1,
                       box.x2,
                       box.y2,
                       &scene.backBuffer,
                       items[i].x,
                       items[i].y,
                       0x0000,
                       255,
                       Transformation_None);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(sizeof(kLine) - 1));
    ReleaseBitmapStrip(sheet);
}

// As the game pays it: the sheet decoded from its PNG, then measured.
void FontConstruct(benchmark::State& state)
{
    FontScene scene;
    const std::string path = FontPath();
    // Without the scene's font, every construction reads the file afresh.
    scene.font.reset();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        cBitmapFont font(path.c_str(), 48, 56, 2, 20, 60, 1);
        benchmark::DoNotOptimize(font.GetKerning('A', 'V'));
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // What one construction costs in frames of 1/60 s, a plain number.
    state.counters["x_frame"] = elapsed.count() / double(state.iterations()) / kFrameSeconds;
}

} // namespace

BENCHMARK(FontDrawText);
BENCHMARK(FontBlitBoxes);
BENCHMARK(FontConstruct)->Unit(benchmark::kMillisecond);
