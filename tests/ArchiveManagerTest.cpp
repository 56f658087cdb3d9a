#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/ArchiveFile.h"
#include "assets/ArchiveManager.h"
#include "assets/Asset.h"
#include "assets/Filename.h"
#include "platform/Platform.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/OnDiskFixture.h"

namespace {

using Lines = std::vector<std::string>;

class ArchiveManagerTest : public OnDiskFixture {
protected:
    void TearDown() override
    {
        manager.reset();
        OnDiskFixture::TearDown();
    }

    void MakeManager() { manager = std::make_unique<ArchiveManager>(); }

    // The whole asset, or "(none)" when it does not open.
    static std::string ReadAll(Asset& asset)
    {
        if (!asset.Open())
            return "(none)";
        std::string bytes(static_cast<size_t>(asset.GetSize()), 0);
        bytes.resize(static_cast<size_t>(asset.Read(bytes.data(), asset.GetSize())));
        return bytes;
    }

    static std::string ReadAll(const char* name)
    {
        Asset asset(name);
        return ReadAll(asset);
    }

    std::unique_ptr<ArchiveManager> manager;
};

TEST_F(ArchiveManagerTest, NamesUnderASubdirectoryAreLooseFilesViewedWhole)
{
    dir.WriteFile("Texture/Orvanta.png", "picture");
    MakeManager();
    for (const char* name : {"Texture/Orvanta.png", "texture/orvanta.png", "TEXTURE\\Orvanta.PNG"}) {
        SCOPED_TRACE(name);
        Filename filename(name);
        std::unique_ptr<ArchiveFile> view(manager->Open(filename));
        ASSERT_NE(view, nullptr);
        EXPECT_NE(view->file, nullptr);
        EXPECT_FALSE(view->shared);
        EXPECT_EQ(view->memory, nullptr);
        EXPECT_EQ(view->offset, 0);
        EXPECT_EQ(view->size, 7);
        delete view->file;
        EXPECT_EQ(ReadAll(name), "picture");
    }
}

TEST_F(ArchiveManagerTest, OtherNamesGetNoView)
{
    dir.WriteFile("Honeylines.xml", "<x/>");
    dir.MakeDirectory("Texture");
    MakeManager();
    dir.WriteFile("Later/File.txt", "late"); // made after the manager looked
    for (const char* name : {"Honeylines.xml", "Texture/Missing.png", "Later/File.txt", "Nowhere/File.txt"}) {
        SCOPED_TRACE(name);
        Filename filename(name);
        EXPECT_EQ(manager->Open(filename), nullptr);
    }
    // Such assets fall back to plain files of the file system.
    EXPECT_EQ(ReadAll("honeylines.xml"), "<x/>");
    EXPECT_EQ(ReadAll("Later/File.txt"), "late");
    EXPECT_EQ(ReadAll("Texture/Missing.png"), "(none)");
    Asset plain("Honeylines.xml");
    EXPECT_TRUE(plain.Create()); // a plain file, not a view
}

TEST_F(ArchiveManagerTest, TheNewestArchiveHoldingANameWins)
{
    dir.WriteFile("old.qarc", ArchiveBytes({{"Data/x.txt", "old x"}, {"Data/only-old.txt", "only old"}}));
    std::string newer = ArchiveBytes({{"data\\X.TXT", "new x"}, {"Data/only-new.txt", "only new"}});
    MakeManager();
    ASSERT_TRUE(manager->Mount("old.qarc"));
    ASSERT_TRUE(manager->Mount(newer.data(), static_cast<int>(newer.size())));

    struct Case {
        const char* name;
        const char* content;
    };
    const Case cases[] = {
        {"Data/x.txt", "new x"},
        {"DATA/X.txt", "new x"},
        {"data/only-old.txt", "only old"},
        {"Data\\Only-New.txt", "only new"},
        {"Data/neither.txt", "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.name), c.content);
    }
    EXPECT_TRUE(os->debugLines.empty());
}

TEST_F(ArchiveManagerTest, ALooseFileComesBeforeTheArchivesButAMissingOneDoesNot)
{
    dir.WriteFile("Data/x.txt", "loose x");
    std::string archive = ArchiveBytes({{"Data/x.txt", "stored x"}, {"Data/y.txt", "stored y"}});
    MakeManager();
    ASSERT_TRUE(manager->Mount(archive.data(), static_cast<int>(archive.size())));
    EXPECT_EQ(ReadAll("data/x.txt"), "loose x");
    EXPECT_EQ(ReadAll("data/y.txt"), "stored y");
}

TEST_F(ArchiveManagerTest, ArchiveViewsAreReadOnlyAndCopyable)
{
    std::string archive = ArchiveBytes({{"Stored.bin", "0123456789"}});
    dir.WriteFile("pack.qarc", archive);
    MakeManager();
    ASSERT_TRUE(manager->Mount("pack.qarc"));
    Asset asset("stored.bin");
    EXPECT_FALSE(asset.Create());
    ASSERT_TRUE(asset.Open());
    ASSERT_EQ(asset.SetPosition(4, 0), 4);
    Asset copy(asset);
    char bytes[3];
    ASSERT_EQ(copy.Read(bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, 3), "456");
    ASSERT_EQ(asset.Read(bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, 3), "456");
}

// The archive file is cut after mounting: a read counts only what the file
// still delivers.
TEST_F(ArchiveManagerTest, ReadsOfACutArchiveCountWhatArrived)
{
    std::string archive = ArchiveBytes({{"Stored.bin", std::string(100, 's')}}, 0);
    dir.WriteFile("pack.qarc", archive);
    MakeManager();
    ASSERT_TRUE(manager->Mount("pack.qarc"));
    Asset asset("stored.bin");
    ASSERT_TRUE(asset.Open());
    std::filesystem::resize_file(dir / "pack.qarc", archive.size() - 40);
    char bytes[100];
    EXPECT_EQ(asset.Read(bytes, 100), 60);
    EXPECT_EQ(asset.GetPosition(), 60);
    EXPECT_EQ(asset.Read(bytes, 100), 0);
}

TEST_F(ArchiveManagerTest, BadArchivesAreRefusedWhole)
{
    auto put32 = [](std::string text, size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            text[at + i] = static_cast<char>(value >> (8 * i));
        return text;
    };
    // One entry "a.bin" (5 bytes of path): its offset lies at 19, its size at 23.
    const std::string good = ArchiveBytes({{"a.bin", "abc"}});
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"cut header", good.substr(0, 10)},
        {"wrong magic", "QARX" + good.substr(4)},
        {"directory beyond the end", put32(good, 8, 1000)},
        {"more entries than fit", put32(good, 4, 2)},
        {"huge entry count", put32(good, 4, 0xFFFFFFFF)},
        {"entry beyond the end", put32(good, 23, 1000)},
        {"offset beyond the end", put32(good, 19, 0x7FFFFFFF)},
        {"offset and size wrap", put32(put32(good, 19, 0xFFFFFFF0), 23, 0x20)},
        {"empty path", put32(ArchiveBytes({{"", "abc"}}), 8, 11)},
        {"zero byte in the path", ArchiveBytes({{std::string("a\0bin", 5), "abc"}})},
        {"path longer than the directory", put32(good, 8, 12)},
    };
    MakeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(manager->Mount(c.bytes.data(), static_cast<int>(c.bytes.size())));
        EXPECT_EQ(os->debugLines, Lines{"Failed to mount archive in memory\n"});
        os->debugLines.clear();

        dir.WriteFile("bad.qarc", c.bytes);
        EXPECT_FALSE(manager->Mount("bad.qarc"));
        EXPECT_EQ(os->debugLines, Lines{"Failed to mount archive bad.qarc\n"});
        os->debugLines.clear();
    }
    EXPECT_TRUE(manager->Mount(good.data(), static_cast<int>(good.size())));
    EXPECT_EQ(ReadAll("A.BIN"), "abc");
}

TEST_F(ArchiveManagerTest, AMissingArchiveFileIsReported)
{
    MakeManager();
    EXPECT_FALSE(manager->Mount("nothing.qarc"));
    EXPECT_EQ(os->debugLines, Lines{"Failed to mount archive nothing.qarc\n"});
}

TEST_F(ArchiveManagerTest, TheFirstOfTwoEntriesWithOneNameIsFound)
{
    std::string archive = ArchiveBytes({{"Twice.txt", "first"}, {"twice.TXT", "second"}});
    MakeManager();
    ASSERT_TRUE(manager->Mount(archive.data(), static_cast<int>(archive.size())));
    EXPECT_EQ(ReadAll("twice.txt"), "first");
}

TEST_F(ArchiveManagerTest, WithoutAFileSystemNothingIsListedOrOpened)
{
    Platform::Shutdown();
    dir.WriteFile("Texture/A.png", "a");
    MakeManager();
    Filename name("Texture/A.png");
    EXPECT_EQ(manager->Open(name), nullptr);
    EXPECT_FALSE(manager->Mount("pack.qarc"));
}

} // namespace
