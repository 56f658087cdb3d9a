#include <gtest/gtest.h>

#include <string>

#include "render/Font.h"
#include "tests/support/MemoryAsset.h"

namespace {

TEST(Font, ReadsTheRootCharactersAndLayers)
{
    MemoryAsset asset(
        "<Anything name=\"Round\" size=\"24\" lineSpacing=\"x\">\n"
        "  <Character ascii=\"65\" spacing=\"14\" x=\"1\" y=\"2\" width=\"13\" height=\"17\"\n"
        "             xoffset=\"-1\" yoffset=\"3\" blank=\"TRUE\"/>\n"
        "  <Character ascii=\"66\" x=\"5\" size=\"99\"><Character ascii=\"67\" x=\"9\"/></Character>\n"
        "  <Character ascii=\"66\" y=\"6\"/>\n"
        "  <Character ascii=\"300\" x=\"7\"/>\n"
        "  <Character ascii=\"-1\" x=\"7\"/>\n"
        "  <Layer filename=\"Fonts/Round.png\"/>\n"
        "  <Other name=\"Wrong\"/>\n"
        "  <Layer/>\n"
        "</Anything>");
    Font font;
    font.LoadXML(asset.Get());

    EXPECT_STREQ(font.GetName().GetString(), "Round");
    EXPECT_EQ(font.GetSize(), 24);
    EXPECT_EQ(font.GetLineSpacing(), 0);

    const Font::Character& a = font.GetCharacter(65);
    EXPECT_EQ((std::vector<int>{a.ascii, a.spacing, a.x, a.y, a.width, a.height, a.xoffset, a.yoffset}),
              (std::vector<int>{65, 14, 1, 2, 13, 17, -1, 3}));
    EXPECT_TRUE(a.blank);
    // A later record of the same character overwrites all its fields; the
    // contents of a character element reach nobody.
    const Font::Character& b = font.GetCharacter(66);
    EXPECT_EQ(b.x, 0);
    EXPECT_EQ(b.y, 6);
    EXPECT_EQ(font.GetCharacter(67).x, 0);
    // Out-of-range codes are ignored, and the root keeps its size.
    for (int code = 0; code < 256; ++code) {
        EXPECT_NE(font.GetCharacter(code).x, 7) << code;
    }

    ASSERT_EQ(font.GetLayerCount(), 2);
    EXPECT_STREQ(font.GetLayerFilename(0), "Fonts/Round.png");
    EXPECT_STREQ(font.GetLayerFilename(1), "");
    EXPECT_EQ(font.GetLayerFilename(2), nullptr);
}

TEST(Font, AnEmptyNameIsTheEmptyId)
{
    MemoryAsset asset("<Font name=\"\" size=\"12\"/>");
    Font font;
    font.LoadXML(asset.Get());
    EXPECT_EQ(font.GetName(), StringId());
    EXPECT_EQ(font.GetSize(), 12);
}

} // namespace
