#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "tests/support/HostShell.h"
#include "tests/support/OnDiskFixture.h"
#include "tests/support/ZipBytes.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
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
    dir.WriteFile("old.zip", ZipBytes({{"Data/x.txt", "old x"}, {"Data/only-old.txt", "only old"}}).bytes);
    dir.WriteFile("middle.zip",
                  ZipBytes({{"Data/X.txt", "middle x"}, {"Data/only-middle.txt", "only middle"}}).bytes);
    std::string newer = ZipBytes({{"data/X.TXT", "new x"}, {"Data/only-new.txt", "only new"}}).bytes;
    MakeManager();
    ASSERT_TRUE(manager->Mount("old.zip"));
    ASSERT_TRUE(manager->Mount("middle.zip"));
    ASSERT_TRUE(manager->Mount(newer.data(), static_cast<int>(newer.size())));

    struct Case {
        const char* name;
        const char* content;
    };
    const Case cases[] = {
        {"Data/x.txt", "new x"},
        {"DATA/X.txt", "new x"},
        {"data/only-old.txt", "only old"},
        {"Data/Only-Middle.TXT", "only middle"},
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
    std::string archive = ZipBytes({{"Data/x.txt", "stored x"}, {"Data/y.txt", "stored y"}}).bytes;
    MakeManager();
    ASSERT_TRUE(manager->Mount(archive.data(), static_cast<int>(archive.size())));
    EXPECT_EQ(ReadAll("data/x.txt"), "loose x");
    EXPECT_EQ(ReadAll("data/y.txt"), "stored y");
}

TEST_F(ArchiveManagerTest, ArchiveViewsAreReadOnlyAndCopyable)
{
    dir.WriteFile("pack.zip", ZipBytes({{"Stored.bin", "0123456789"}}).bytes);
    MakeManager();
    ASSERT_TRUE(manager->Mount("pack.zip"));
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
    // The two positions are apart: the copy reads on from its own.
    ASSERT_EQ(copy.Read(bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, 3), "789");
}

// The archive file is cut inside the stored file after mounting: a read
// counts only what the file still delivers.
TEST_F(ArchiveManagerTest, ReadsOfACutArchiveCountWhatArrived)
{
    ZipBytes archive({{"Stored.bin", std::string(100, 's')}}, 0);
    dir.WriteFile("pack.zip", archive.bytes);
    MakeManager();
    ASSERT_TRUE(manager->Mount("pack.zip"));
    Asset asset("stored.bin");
    ASSERT_TRUE(asset.Open());
    const size_t dataStart = archive.local[0] + 30 + 10;
    std::filesystem::resize_file(dir / "pack.zip", dataStart + 60);
    char bytes[100];
    EXPECT_EQ(asset.Read(bytes, 100), 60);
    EXPECT_EQ(asset.GetPosition(), 60);
    EXPECT_EQ(asset.Read(bytes, 100), 0);
}

// What zip itself writes: stored entries with their extra fields (which
// differ between the local and the central headers), folders and a comment.
TEST_F(ArchiveManagerTest, WhatZipStoresMountsAndWhatItCompressesOrEncryptsDoesNot)
{
    if (HostShell::Run("command -v zip >/dev/null") != 0)
        GTEST_SKIP() << "zip is not installed";
    dir.WriteFile("in/Texture/Disc.png", std::string(3000, 'd'));
    dir.WriteFile("in/Fonts/Font.xml", "<font/>");
    auto zip = [&](const std::string& options, const std::string& name) {
        const std::string command = "cd '" + HostShell::Path(dir / "in") + "' && echo note | zip -q -r -z " +
            options + " ../" + name + " Texture Fonts >/dev/null";
        ASSERT_EQ(HostShell::Run(command), 0) << command;
    };
    zip("-0", "stored.zip");
    zip("-9", "deflated.zip");
    zip("-0 -P secret", "encrypted.zip");
    MakeManager();

    ASSERT_TRUE(manager->Mount("stored.zip"));
    EXPECT_EQ(ReadAll("Texture/disc.png"), std::string(3000, 'd'));
    EXPECT_EQ(ReadAll("fonts/font.xml"), "<font/>");
    EXPECT_EQ(ReadAll("Texture"), "(none)"); // a folder holds nothing

    EXPECT_FALSE(manager->Mount("deflated.zip"));
    EXPECT_FALSE(manager->Mount("encrypted.zip"));
    ASSERT_EQ(os->debugLines.size(), 2u);
    EXPECT_THAT(os->debugLines[0], HasSubstr("is compressed (method 8): entries must be stored, as zip -0"));
    EXPECT_THAT(os->debugLines[1], HasSubstr("is encrypted"));
}

TEST_F(ArchiveManagerTest, BadArchivesAreRefusedWholeSayingWhy)
{
    // Two entries; the first is "a.bin", 3 bytes at the header offsets below.
    const ZipBytes good({{"a.bin", "abc"}, {"b.bin", "de"}});
    const size_t a = good.central[0];
    const size_t b = good.central[1];
    const size_t end = good.end;
    auto named = [](const std::string& name) { return ZipBytes({{name, "x"}}).bytes; };
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    const Case cases[] = {
        {"empty", "", "not a zip archive: 0 bytes are too few"},
        {"no end record", good.bytes.substr(0, good.bytes.size() - 1), "no end of central directory record"},
        {"comment longer than the file",
         good.With16(end + 20, 1).bytes,
         "no end of central directory record"},
        {"several disks", good.With16(end + 4, 1).bytes, "spread over several disks"},
        {"zip64", good.With32(end + 16, 0xFFFFFFFF).bytes, "a zip64 archive"},
        {"directory beyond the end",
         good.With32(end + 16, 0x7FFFFFF0).bytes,
         "central directory lies outside"},
        {"directory longer than the file",
         good.With32(end + 12, 0x7FFFFFF0).bytes,
         "central directory lies outside"},
        {"huge entry count",
         good.With16(end + 8, 65535).With16(end + 10, 65535).bytes,
         "cannot hold the 65535 entries it counts"},
        {"broken header", good.With32(b, 0x12345678).bytes, "central directory entry 2 is damaged"},
        {"name past the directory", good.With16(b + 28, 200).bytes, "central directory entry 2 is cut off"},
        {"compressed", good.With16(a + 10, 8).bytes, "a.bin is compressed (method 8)"},
        {"encrypted", good.With16(b + 8, 1).bytes, "b.bin is encrypted"},
        {"sizes disagree", good.With32(a + 20, 2).bytes, "a.bin has a size of 3 but a stored size of 2"},
        {"local header beyond the file",
         good.With32(b + 42, 0x7FFFFFFF).bytes,
         "b.bin: its local header does not match"},
        {"local header elsewhere",
         good.With32(b + 42, uint32_t(good.local[0])).bytes,
         "b.bin: its local header does not match"},
        {"local method differs",
         good.With16(good.local[1] + 8, 8).bytes,
         "b.bin: its local header does not match"},
        {"bytes beyond the entries",
         good.With32(b + 20, 1000).With32(b + 24, 1000).bytes,
         "b.bin lies beyond the entries' part of the file"},
        // a.bin's 3 bytes grown over the 4-byte gap into b.bin's header.
        {"entries overlap", good.With32(a + 20, 8).With32(a + 24, 8).bytes, "a.bin and b.bin overlap"},
        {"parent folder", named("../evil.txt"), "../evil.txt leads out of the archive with \"..\""},
        {"parent folder inside", named("Texture/../../evil.txt"), "leads out of the archive"},
        {"absolute path", named("/etc/passwd"), "/etc/passwd is an absolute path"},
        {"drive letter", named("C:/evil.txt"), "C:/evil.txt is an absolute path"},
        {"backslash", named("Texture\\a.png"), "Texture\\a.png has a backslash in its name"},
        {"zero byte", named(std::string("a\0b", 3)), "has a zero byte in its name"},
        {"no name", named(""), "an entry has no name"},
        {"stored twice",
         ZipBytes({{"Twice.txt", "1"}, {"twice.TXT", "2"}}).bytes,
         "twice.TXT is stored twice"},
    };
    MakeManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(manager->Mount(c.bytes.data(), static_cast<int>(c.bytes.size())));
        ASSERT_EQ(os->debugLines.size(), 1u);
        EXPECT_THAT(os->debugLines[0], StartsWith("Failed to mount archive in memory: "));
        EXPECT_THAT(os->debugLines[0], HasSubstr(c.why));
        os->debugLines.clear();

        dir.WriteFile("bad.zip", c.bytes);
        EXPECT_FALSE(manager->Mount("bad.zip"));
        ASSERT_EQ(os->debugLines.size(), 1u);
        EXPECT_THAT(os->debugLines[0], StartsWith("Failed to mount archive bad.zip: "));
        EXPECT_THAT(os->debugLines[0], HasSubstr(c.why));
        os->debugLines.clear();
        // Nothing of a refused archive is reachable.
        EXPECT_EQ(ReadAll("a.bin"), "(none)");
    }
    EXPECT_TRUE(manager->Mount(good.bytes.data(), static_cast<int>(good.bytes.size())));
    EXPECT_EQ(ReadAll("A.BIN"), "abc");
    EXPECT_EQ(ReadAll("b.bin"), "de");
}

TEST_F(ArchiveManagerTest, AnEmptyArchiveAndACommentedOneMount)
{
    const std::string empty = ZipBytes({}).bytes;
    const std::string commented =
        ZipBytes({{"a.bin", "abc"}}, 4, "PK\x05\x06 a comment that looks like a record").bytes;
    MakeManager();
    EXPECT_TRUE(manager->Mount(empty.data(), static_cast<int>(empty.size())));
    EXPECT_TRUE(manager->Mount(commented.data(), static_cast<int>(commented.size())));
    EXPECT_EQ(ReadAll("a.bin"), "abc");
    EXPECT_TRUE(os->debugLines.empty());
}

TEST_F(ArchiveManagerTest, AMissingArchiveFileIsReported)
{
    MakeManager();
    EXPECT_FALSE(manager->Mount("nothing.zip"));
    EXPECT_EQ(os->debugLines, Lines{"Failed to mount archive nothing.zip: it cannot be opened\n"});
}

TEST_F(ArchiveManagerTest, WithoutAFileSystemNothingIsListedOrOpened)
{
    Platform::Shutdown();
    dir.WriteFile("Texture/A.png", "a");
    MakeManager();
    Filename name("Texture/A.png");
    EXPECT_EQ(manager->Open(name), nullptr);
    EXPECT_FALSE(manager->Mount("pack.zip"));
}

} // namespace
