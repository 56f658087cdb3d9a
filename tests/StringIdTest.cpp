#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StringId.h"
#include "core/StringIdTable.h"

namespace {

std::string Text(int i)
{
    return "text" + std::to_string(i);
}

TEST(StringIdTest, LetterCaseDoesNotMatterAndTheFirstSpellingIsKept)
{
    StringId upper("STATE_NOT_SET");
    StringId lower("state_not_set");
    EXPECT_EQ(upper, lower);
    EXPECT_EQ(lower.GetString(), upper.GetString());
    EXPECT_STREQ(lower.GetString(), "STATE_NOT_SET");
    EXPECT_EQ(lower.GetHash(), StringIdHash("STATE_NOT_SET"));
    EXPECT_NE(upper, StringId("STATE_NOT_SET_"));
}

TEST(StringIdTest, EmptyTextGivesTheEmptyIdentifier)
{
    for (const char* text : {"", static_cast<const char*>(nullptr)}) {
        StringId id(text);
        EXPECT_EQ(id, StringId());
        EXPECT_EQ(id.GetString(), nullptr);
        EXPECT_EQ(id.GetHash(), 0u);
        EXPECT_NE(id, StringId("x"));
    }
}

TEST(StringIdTest, HashFoldsOnlyLowerCaseLettersOfSignedBytes)
{
    struct Case {
        const char* text;
        uint32_t hash;
    } cases[] = {
        {"", 5381},
        {"A", 177636},
        {"a", 177636},
        {"STATE_NOT_SET", 0x4FE471E5},
        {"state_not_set", 0x4FE471E5},
        {"\xE9", 0xFFFD4A4C}, // sign-extended, and not folded
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringIdHash(c.text), c.hash) << c.text;
    EXPECT_NE(StringIdHash("["), StringIdHash("{")); // only 'a'..'z' fold
}

TEST(StringIdTableTest, SlotsDoubleOnceTwoThirdsAreTaken)
{
    StringIdTable table;
    std::vector<const char*> stored;
    for (int i = 0; i < 171; ++i) {
        std::string text = Text(i);
        stored.push_back(table.Intern(text.c_str(), StringIdHash(text.c_str())));
    }
    EXPECT_EQ(table.GetCount(), 171);
    EXPECT_EQ(table.GetCapacity(), 256);

    // count 171 >= 256 - 256 / 3
    std::string next = Text(171);
    table.Intern(next.c_str(), StringIdHash(next.c_str()));
    EXPECT_EQ(table.GetCapacity(), 512);

    for (int i = 0; i < 171; ++i) {
        std::string text = "TEXT" + std::to_string(i);
        EXPECT_EQ(table.Intern(text.c_str(), StringIdHash(text.c_str())), stored[i]) << text;
        EXPECT_EQ(Text(i), stored[i]);
    }
    EXPECT_EQ(table.GetCount(), 172);
}

TEST(StringIdTableTest, ATextOf4091CharactersFillsOneBlock)
{
    std::string fits(4091, 'f');
    StringIdTable fresh;
    fresh.Intern(fits.c_str(), StringIdHash(fits.c_str()));
    EXPECT_EQ(fresh.GetBlockCount(), 1);

    StringIdTable started;
    started.Intern("a", StringIdHash("a"));
    started.Intern(fits.c_str(), StringIdHash(fits.c_str()));
    EXPECT_EQ(started.GetBlockCount(), 2);
}

// Longer texts get a block of their own; the current block keeps filling.
TEST(StringIdTableTest, LongerTextsGetABlockOfTheirOwn)
{
    StringIdTable table;
    const char* first = table.Intern("first", StringIdHash("first"));

    std::vector<std::string> longTexts;
    for (int i = 0; i < 10; ++i)
        longTexts.push_back(std::string(4092 + i * 1000, static_cast<char>('A' + i)));
    std::vector<const char*> stored;
    for (const std::string& text : longTexts)
        stored.push_back(table.Intern(text.c_str(), StringIdHash(text.c_str())));
    EXPECT_EQ(table.GetBlockCount(), 11);

    const char* second = table.Intern("second", StringIdHash("second"));
    EXPECT_EQ(second, first + 5 + 5); // right after "first" and its overhead
    EXPECT_EQ(table.GetBlockCount(), 11);

    for (size_t i = 0; i < longTexts.size(); ++i)
        EXPECT_EQ(longTexts[i], stored[i]);
}

} // namespace
