#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/SocketErrorText.h"

namespace {

const std::string kUnknown = "Unknown error!";

TEST(SocketErrorText, WordsTheCodesAsTheSystemDoes)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {10035, "A non-blocking socket operation could not be completed immediately."},
        {10054, "An existing connection was forcibly closed by the remote host."},
        {10061, "No connection could be made because the target machine actively refused it."},
        {10093, "Either the application has not called WSAStartup, or WSAStartup failed."},
        {11001, "No such host is known."},
        {0, "Unknown error!"},
        {-10035, "Unknown error!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetSocketErrorText(c.code), std::string(c.text)) << c.code;
}

// The 89 codes are 10004, 10009, 10013, 10014, 10022, 10024, 10035-10071,
// 10091-10093, 10101-10112 and 11001-11031; every neighbour is unknown.
TEST(SocketErrorText, KnowsEveryCodeOfItsRangesAndNoOther)
{
    const struct {
        int first, last;
    } ranges[] = {{10004, 10004},
                  {10009, 10009},
                  {10013, 10014},
                  {10022, 10022},
                  {10024, 10024},
                  {10035, 10071},
                  {10091, 10093},
                  {10101, 10112},
                  {11001, 11031}};
    std::set<int> expected;
    for (const auto& range : ranges)
        for (int code = range.first; code <= range.last; ++code)
            expected.insert(code);
    ASSERT_EQ(expected.size(), 89u);

    std::set<std::string> texts;
    for (int code = 9990; code <= 11100; ++code) {
        const std::string text = GetSocketErrorText(code);
        EXPECT_EQ(text != kUnknown, expected.count(code) == 1) << code;
        if (text != kUnknown)
            texts.insert(text);
    }
    // Two pairs of lookup codes share their descriptions; the rest differ.
    EXPECT_STREQ(GetSocketErrorText(10102), GetSocketErrorText(10110));
    EXPECT_STREQ(GetSocketErrorText(10103), GetSocketErrorText(10111));
    EXPECT_EQ(texts.size(), 87u);
}

} // namespace
