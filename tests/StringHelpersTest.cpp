#include <gtest/gtest.h>

#include "core/StringHelpers.h"

namespace {

TEST(StringHelpersTest, FloatToIntRoundsHalvesToEven)
{
    struct Case {
        float value;
        int32_t expected;
    } cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {15.5f, 16},
        {16.5f, 16},
        {0.49f, 0},
        {0.51f, 1},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {-0.6f, -1},
        {31.0f, 31},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToInt(c.value), c.expected) << c.value;
}

TEST(StringHelpersTest, SmallIntegerHelpers)
{
    EXPECT_EQ(Min(3, -2), -2);
    EXPECT_EQ(Min(4, 4), 4);
    EXPECT_EQ(AtLeastOne(0), 1);
    EXPECT_EQ(AtLeastOne(-7), 1);
    EXPECT_EQ(AtLeastOne(5), 5);
}

TEST(StringHelpersTest, CaseInsensitiveComparison)
{
    EXPECT_EQ(StrICmp("Texture/Logo.PNG", "texture/logo.png"), 0);
    EXPECT_LT(StrICmp("abc", "ABD"), 0);
    EXPECT_GT(StrICmp("abcd", "ABC"), 0);
    EXPECT_EQ(StrNICmp("HeLLo there", "hello world", 6), 0);
    EXPECT_NE(StrNICmp("HeLLo there", "hello world", 7), 0);
}

} // namespace
