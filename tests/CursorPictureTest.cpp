#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/CursorPicture.h"
#include "platform/Platform.h"
#include "tests/support/RecordingOS.h"

namespace {

// Alpha 128 is the first opaque value; colours expand by shifts alone, so
// white is 248, 252, 248. Rows land at the pitch given.
TEST(CursorPicture, ThresholdExpansionAndPitch)
{
    const uint16_t colors[] = {0xFFFF, 0xF800, 0x07E0, 0x001F};
    const uint8_t alphas[] = {255, 128, 127, 0};
    std::vector<uint32_t> rows(2 * 3, 0xDEADBEEF);
    CursorPicture::Convert(2, 2, colors, alphas, rows.data(), 3);
    EXPECT_EQ(rows, (std::vector<uint32_t>{0xFFF8FCF8, 0xFFF80000, 0xDEADBEEF, 0, 0, 0xDEADBEEF}));
}

TEST(CursorPicture, MissingPictureIsReported)
{
    auto* os = new RecordingOS;
    Platform::SetPlatform_OS(os);
    const uint16_t color = 0;
    const uint8_t alpha = 255;
    EXPECT_TRUE(CursorPicture::Check(1, 1, &color, &alpha));
    EXPECT_FALSE(CursorPicture::Check(0, 1, &color, &alpha));
    EXPECT_FALSE(CursorPicture::Check(1, -4, &color, &alpha));
    EXPECT_FALSE(CursorPicture::Check(1, 1, nullptr, &alpha));
    EXPECT_FALSE(CursorPicture::Check(1, 1, &color, nullptr));
    EXPECT_EQ(os->debugLines,
              (std::vector<std::string>{"Couldn't create cursor: no picture of 0 x 1 pixels\n",
                                        "Couldn't create cursor: no picture of 1 x -4 pixels\n",
                                        "Couldn't create cursor: no picture of 1 x 1 pixels\n",
                                        "Couldn't create cursor: no picture of 1 x 1 pixels\n"}));
    Platform::Shutdown();
}

} // namespace
