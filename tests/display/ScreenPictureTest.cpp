// What each technology puts on the screen, read back from the X server.

#include <cstdio>

#include "ScreenDisplayFixture.h"
#include "platform/sdl/Platform_SDL_Screen_Color.h"

namespace {

using Color = Platform_SDL_Screen_Color;

// A picture in which all 65536 colours occur: an odd multiplier walks them all.
std::vector<uint16_t> EveryColor(int width, int height)
{
    std::vector<uint16_t> picture(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint16_t>(i * 40503u);
    return picture;
}

unsigned Red(uint32_t pixel) { return (pixel >> 16) & 0xFF; }
unsigned Green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
unsigned Blue(uint32_t pixel) { return pixel & 0xFF; }

uint32_t Rgb(unsigned r, unsigned g, unsigned b) { return (r << 16) | (g << 8) | b; }

// What a technology shows for one picture pixel, as the X server stores it at
// depth 24. The renderer multiplies the sampled texel by the expanded modulate
// colour (rounded by the GPU, so it is allowed 1 either way); the software
// technology expands with low bits 0; the surface widens as a display does.
uint32_t Expected(int technology, uint16_t pixel, uint16_t modulate)
{
    switch (technology) {
    case 0: {
        uint32_t m = Color::Expand(modulate);
        auto scale = [](unsigned texel, unsigned factor) { return (texel * factor + 127) / 255; };
        return Rgb(scale(Color::WidenRed(pixel), Red(m)), scale(Color::WidenGreen(pixel), Green(m)),
                   scale(Color::WidenBlue(pixel), Blue(m)));
    }
    case 1:
        return Color::Expand(Color::Modulate(pixel, modulate)) & 0xFFFFFF;
    default: {
        uint16_t modulated = Color::Modulate(pixel, modulate);
        return Rgb(Color::WidenRed(modulated), Color::WidenGreen(modulated), Color::WidenBlue(modulated));
    }
    }
}

bool Near(uint32_t a, uint32_t b, unsigned tolerance)
{
    auto close = [tolerance](unsigned x, unsigned y) { return (x > y ? x - y : y - x) <= tolerance; };
    return close(Red(a), Red(b)) && close(Green(a), Green(b)) && close(Blue(a), Blue(b));
}

struct TechnologyCase {
    const char* commandLine;
    int technology;
    unsigned tolerance;
};

const TechnologyCase kTechnologies[] = {
    {"-window", 0, 0},
    {"-window -forceddraw", 1, 0},
    {"-window -forcegdi", 2, 0},
};

class ScreenPictureTest : public ScreenDisplayFixture, public ::testing::WithParamInterface<TechnologyCase> {};

TEST_P(ScreenPictureTest, ShowsThePicturePixelForPixelAtItsOwnSize)
{
    const TechnologyCase& c = GetParam();
    Open(c.commandLine);
    for (uint16_t modulate : {uint16_t(0xFFFF), uint16_t(0x8410)}) {
        SCOPED_TRACE(modulate);
        std::vector<uint16_t> picture = EveryColor(kPictureWidth, kPictureHeight);
        screen->Present(picture.data(), kPictureWidth, kPictureHeight, modulate, 0x0000);
        ASSERT_EQ(screen->GetTechnologyIndex(), c.technology);
        XWindowCapture shown = Capture();
        ASSERT_EQ(shown.width, kPictureWidth);
        ASSERT_EQ(shown.height, kPictureHeight);
        int wrong = 0;
        for (int y = 0; y < kPictureHeight; ++y) {
            for (int x = 0; x < kPictureWidth; ++x) {
                uint16_t pixel = picture[static_cast<size_t>(y) * kPictureWidth + x];
                uint32_t expected = Expected(c.technology, pixel, modulate);
                if (!Near(shown.At(x, y), expected, c.tolerance) && wrong++ < 5)
                    ADD_FAILURE() << "at " << x << "," << y << " colour " << std::hex << pixel << " shows "
                                  << shown.At(x, y) << " instead of " << expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(EachTechnology, ScreenPictureTest, ::testing::ValuesIn(kTechnologies));

}  // namespace
