#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/FileSystemFixture.h"

// What the POSIX file system adds: one device, and a case-insensitive
// lookup on a disk that tells case apart.

namespace {

using Lines = FileSystemTest::Lines;

TEST_F(FileSystemTest, TheOneDeviceIsTheRoot)
{
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_EQ(fs.GetDeviceCount(), 1);
        EXPECT_STREQ(fs.GetDevice(0)->GetName(), "/");
        EXPECT_EQ(fs.GetDevice(-1), nullptr);
        EXPECT_EQ(fs.GetDevice(1), nullptr);
        fs.RescanDevices();
    }
}

// Names are written for a case-insensitive disk: each case names what is on
// disk as Texture/Orvanta.png, Fonts/Sub/Font.png, Twin/File.txt and
// Twin/FILE.TXT.
TEST_F(FileSystemTest, PathsNotFoundAsWrittenAreResolvedWithoutRegardToCase)
{
    struct Case {
        const char* path;
        bool opens;
        const char* content;
    };
    const Case cases[] = {
        {"Texture/Orvanta.png", true, "orvanta"},
        {"texture/orvanta.png", true, "orvanta"},
        {"TEXTURE\\ORVANTA.PNG", true, "orvanta"},
        {"Texture\\Orvanta.png", true, "orvanta"},
        {"fonts/SUB/font.png", true, "font"},
        {"fonts\\sub/Font.png", true, "font"},
        {"./fonts//sub/font.png", true, "font"},
        {"fonts/sub/../../texture/orvanta.png", true, "orvanta"},
        {"Twin/File.txt", true, "lower"},
        {"Twin/FILE.TXT", true, "upper"},
        {"twin/file.txt", false, ""}, // two spellings, neither exact
        {"texture/missing.png", false, ""},
        {"missing/orvanta.png", false, ""},
        {"texture/orvanta.png/x", false, ""},
        {"", false, ""},
    };
    dir.WriteFile("Texture/Orvanta.png", "orvanta");
    dir.WriteFile("Fonts/Sub/Font.png", "font");
    dir.WriteFile("Twin/File.txt", "lower");
    dir.WriteFile("Twin/FILE.TXT", "upper");
    dir.EnterAsWorkingDirectory();

    for (const Case& c : cases) {
        for (const std::string& path : {std::string(c.path), c.path[0] ? dir / c.path : std::string()}) {
            SCOPED_TRACE(path);
            auto file = File(path);
            EXPECT_EQ(file->Exists(), c.opens);
            ASSERT_EQ(file->Open(), c.opens);
            if (!c.opens)
                continue;
            char bytes[16] = {};
            int count = file->Read(bytes, 16);
            EXPECT_EQ(std::string(bytes, count), c.content);
        }
    }
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(FileSystemTest, NewEntriesGoIntoTheFolderFoundWithoutRegardToCase)
{
    dir.WriteFile("Texture/Old.png", "old");
    dir.WriteFile("Twin/a", "");
    dir.WriteFile("TWIN/b", "");
    dir.EnterAsWorkingDirectory();

    auto created = File("texture/New.png");
    ASSERT_TRUE(created->Create());
    EXPECT_EQ(created->Write("new", 3), 3);
    created->Close();
    EXPECT_EQ(dir.ReadFile("Texture/New.png"), "new");

    auto replaced = File("TEXTURE/OLD.PNG");
    ASSERT_TRUE(replaced->Create());
    replaced->Close();
    EXPECT_EQ(dir.ReadFile("Texture/Old.png"), "");
    EXPECT_FALSE(dir.Exists("Texture/OLD.PNG"));

    EXPECT_FALSE(File("nowhere/New.png")->Create());
    EXPECT_FALSE(File("twin/c")->Create()); // ambiguous folder

    auto sub = Directory("TEXTURE/Sub");
    sub->Create();
    EXPECT_TRUE(dir.Exists("Texture/Sub"));
    auto listed = Directory("texture");
    EXPECT_EQ(Subdirectories(*listed), Lines{"Sub"});
    EXPECT_EQ(Files(*listed), (Lines{"New.png", "Old.png"}));

    File("texture/new.PNG")->Delete();
    EXPECT_FALSE(dir.Exists("Texture/New.png"));
    Directory("texture/sub")->Delete();
    EXPECT_FALSE(dir.Exists("Texture/Sub"));
}

} // namespace
