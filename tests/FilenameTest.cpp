#include <gtest/gtest.h>

#include <string>

#include "assets/Filename.h"
#include "core/StringHelpers.h"

namespace {

TEST(FilenameTest, NormalizePathMakesSlashesAndDropsOneTrailingSlash)
{
    struct Case {
        const char* path;
        const char* normal;
    };
    const Case cases[] = {
        {"dir\\sub\\", "dir/sub"},
        {"dir//", "dir/"},
        {"", "."},
        {nullptr, "."},
        {"a/b", "a/b"},
        {"a\\b/c", "a/b/c"},
        {"Fonts/", "Fonts"},
        {"x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "(null)");
        char* normal = Filename::NormalizePath(c.path);
        EXPECT_STREQ(normal, c.normal);
        StrFree(normal);
    }
}

TEST(FilenameTest, IdentifiersAreNormalisedToo)
{
    struct Case {
        StringId id;
        const char* text;
    };
    const Case cases[] = {
        {StringId(), "."},
        {StringId("Music\\Theme.ogg"), "Music/Theme.ogg"},
        {StringId("Fonts/"), "Fonts"},
        {StringId("Texture/Orvanta.png"), "Texture/Orvanta.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Filename name(c.id);
        EXPECT_STREQ(name.GetString(), c.text);
        EXPECT_EQ(name.GetStringId(), StringId(c.text));
    }
}

TEST(FilenameTest, InterningReleasesTheTextAndKeepsTheName)
{
    Filename name("Filename-Test/One.png");
    Filename copy = name;
    StringId id = name.GetStringId();
    EXPECT_EQ(id, StringId("filename-test/one.PNG"));
    EXPECT_STREQ(name.GetString(), "Filename-Test/One.png");
    EXPECT_EQ(name, copy);
    EXPECT_EQ(name.GetStringId(), id); // asked again: the same identifier
}

TEST(FilenameTest, EqualityIgnoresLetterCaseWhateverTheForm)
{
    struct Case {
        Filename a;
        Filename b;
        bool equal;
    };
    const Case cases[] = {
        {Filename("Texture/A.png"), Filename("texture/a.PNG"), true},
        {Filename("Texture\\A.png"), Filename("texture/a.png"), true},
        {Filename("Texture/A.png"), Filename(StringId("TEXTURE/a.png")), true},
        {Filename(StringId("Equal/X")), Filename(StringId("equal/x")), true},
        {Filename("Texture/A.png"), Filename("Texture/B.png"), false},
        {Filename(StringId("Equal/X")), Filename(StringId("Equal/Y")), false},
        {Filename("a"), Filename(), false},
        {Filename(), Filename("a"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a.GetString() ? c.a.GetString() : "(none)") + " vs " +
                     (c.b.GetString() ? c.b.GetString() : "(none)"));
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

// The one rule for paths inside archives, which mounting and packing share.
TEST(FilenameTest, ArchivePathsAreRelativeAndPlain)
{
    struct Case {
        std::string path;
        const char* why;
    };
    const Case cases[] = {
        {"Texture/Disc.png", nullptr},
        {"a..b/..c/d..", nullptr},
        {"Music/deep/a:b.ogg", nullptr},
        {"", "has no name"},
        {std::string("a\0b", 3), "has a zero byte in its name"},
        {"Texture\\Disc.png", "has a backslash in its name"},
        {"/etc/passwd", "is an absolute path"},
        {"C:/evil.txt", "is an absolute path"},
        {"a:b.txt", "is an absolute path"},
        {"..", "leads out of the archive with \"..\""},
        {"../evil.txt", "leads out of the archive with \"..\""},
        {"Texture/../../evil.txt", "leads out of the archive with \"..\""},
        {"Texture/..", "leads out of the archive with \"..\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const char* why = Filename::WhyNotArchivePath(c.path.c_str(), c.path.size());
        EXPECT_STREQ(why, c.why);
    }
}

TEST(FilenameTest, CopiesOwnTheirText)
{
    Filename copy;
    {
        Filename original("Texture/Copy.png");
        copy = original;
        Filename constructed(original);
        EXPECT_EQ(constructed, original);
    }
    EXPECT_STREQ(copy.GetString(), "Texture/Copy.png");
}

} // namespace
