/*
 * Runs Asset over six byte sources that all hold the same 100 bytes: a static buffer, a dynamic
 * buffer, a plain file, a file found through ArchiveManager, and a zip mounted from disk or from
 * memory. AssetSourceTest builds the source chosen by the test parameter in SetUp, and each
 * parameterized test states where the sources part ways, through IsMemory, IsArchive or a check
 * for PlainFile. The plain AssetTest cases cover writing, creating, sizes, a static buffer moved
 * from outside and a platform that was shut down. The fixture's os records debug lines and fatal
 * errors, and TakeLines drains the lines between checks.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "assets/ArchiveManager.h"
#include "assets/Asset.h"
#include "assets/StaticBuffer.h"
#include "core/DynamicBuffer.h"
#include "platform/Platform.h"
#include "tests/support/OnDiskFixture.h"
#include "tests/support/ZipBytes.h"

namespace {

using Lines = std::vector<std::string>;

// 100 bytes, each its own index.
std::string Hundred()
{
    // Byte i holds i, so a read at any offset can be checked against bytes.substr; four bytes read
    // at 90 are 90, 91, 92 and 93.
    std::string bytes(100, 0);
    for (int i = 0; i < 100; ++i)
        bytes[i] = static_cast<char>(i);
    return bytes;
}

class AssetTest : public OnDiskFixture {
protected:
    void TearDown() override
    {
        // The manager is released before the base fixture's own teardown runs.
        manager.reset();
        OnDiskFixture::TearDown();
    }

    // Hands back the debug lines collected so far and empties the list, so the next check sees
    // only newer lines.
    Lines TakeLines()
    {
        Lines lines = os->debugLines;
        os->debugLines.clear();
        return lines;
    }

    std::unique_ptr<ArchiveManager> manager;
};

// Every source of bytes, holding the same 100 bytes.
enum class Source { Static, Dynamic, PlainFile, LooseFile, ArchiveOnDisk, ArchiveInMemory };

const char* SourceName(Source source)
{
    switch (source) {
    case Source::Static: return "Static";
    case Source::Dynamic: return "Dynamic";
    case Source::PlainFile: return "PlainFile";
    case Source::LooseFile: return "LooseFile";
    case Source::ArchiveOnDisk: return "ArchiveOnDisk";
    case Source::ArchiveInMemory: return "ArchiveInMemory";
    }
    return "";
}

class AssetSourceTest : public AssetTest, public ::testing::WithParamInterface<Source> {
protected:
    void SetUp() override
    {
        AssetTest::SetUp();
        // The wanted entry sits between two others, so its offset inside the archive is not zero,
        // and its stored name is mixed case.
        std::string archive =
            ZipBytes({{"Before.bin", "xyz"}, {"Stored/Data.bin", bytes}, {"After.bin", "uvw"}}).bytes;
        switch (GetParam()) {
        case Source::Static:
            // The static buffer points into the member bytes, which lives as long as the fixture.
            staticBuffer.size = static_cast<int32_t>(bytes.size());
            staticBuffer.data = reinterpret_cast<const uint8_t*>(bytes.data());
            asset = std::make_unique<Asset>(&staticBuffer);
            break;
        case Source::Dynamic:
            dynamicBuffer.Write(bytes.data(), static_cast<int>(bytes.size()));
            asset = std::make_unique<Asset>(&dynamicBuffer);
            break;
        case Source::PlainFile:
            dir.WriteFile("data.bin", bytes);
            manager = std::make_unique<ArchiveManager>();
            asset = std::make_unique<Asset>("data.bin");
            break;
        case Source::LooseFile:
            dir.WriteFile("Stored/Data.bin", bytes);
            manager = std::make_unique<ArchiveManager>();
            // The name differs in case from the file written to disk, yet the asset must find it.
            asset = std::make_unique<Asset>("stored/data.bin");
            break;
        case Source::ArchiveOnDisk:
            dir.WriteFile("pack.zip", archive);
            manager = std::make_unique<ArchiveManager>();
            ASSERT_TRUE(manager->Mount("pack.zip"));
            asset = std::make_unique<Asset>("stored/data.bin");
            break;
        case Source::ArchiveInMemory:
            manager = std::make_unique<ArchiveManager>();
            ASSERT_TRUE(manager->Mount(archive.data(), static_cast<int>(archive.size())));
            // An upper-case StringId must name the same entry as the mixed-case path in the
            // archive.
            asset = std::make_unique<Asset>(StringId("STORED/DATA.BIN"));
            break;
        }
    }

    bool IsMemory() const { return GetParam() == Source::Static || GetParam() == Source::Dynamic; }
    // Used to expect position -1 after Close; LooseFile is grouped with the zip sources for that.
    bool IsArchive() const
    {
        return GetParam() == Source::LooseFile || GetParam() == Source::ArchiveOnDisk ||
            GetParam() == Source::ArchiveInMemory;
    }

    std::string bytes = Hundred();
    StaticBuffer staticBuffer;
    DynamicBuffer dynamicBuffer;
    std::unique_ptr<Asset> asset;
};

TEST_P(AssetSourceTest, ReadsStopAtTheLastWholeElement)
{
    ASSERT_TRUE(asset->Open());
    EXPECT_EQ(asset->GetSize(), 100);
    ASSERT_EQ(asset->SetPosition(90, 0), 90);

    // A plain file moves over every byte it read, the part of an element
    // too; the other sources stop after the last whole element.
    int ints[4] = {-1, -1, -1, -1};
    // Three ints need 12 bytes but only 10 remain, so 2 whole elements come back; the count is in
    // elements, not bytes.
    EXPECT_EQ(asset->Read(ints, 3), 2);
    EXPECT_EQ(asset->GetPosition(), GetParam() == Source::PlainFile ? 100 : 98);
    // ints[2] is left unchecked; ints[3] lies past the requested count and must stay untouched.
    EXPECT_EQ(std::memcmp(ints, bytes.data() + 90, 8), 0);
    EXPECT_EQ(ints[3], -1);

    ASSERT_EQ(asset->SetPosition(90, 0), 90);
    char chars[12];
    std::memset(chars, '!', sizeof(chars));
    // With one-byte elements all 10 remaining bytes are read, and the two extra chars keep their
    // '!'.
    EXPECT_EQ(asset->Read(chars, 12), 10);
    EXPECT_EQ(std::string(chars, 10), bytes.substr(90));
    EXPECT_EQ(std::string(chars + 10, 2), "!!");
    EXPECT_EQ(asset->GetPosition(), 100);
    EXPECT_EQ(asset->Read(chars, 1), 0);
    // None of these reads may log a debug line.
    EXPECT_TRUE(TakeLines().empty());
}

TEST_P(AssetSourceTest, ElementsHaveTheirFileSizes)
{
    ASSERT_TRUE(asset->Open());
    long word = 0;
    unsigned short half = 0;
    double wide = 0;
    bool flags[2] = {true, false};
    // In the file a bool takes 1 byte, a long 4, an unsigned short 2 and a double 8, whatever
    // their host sizes: 2 + 4 + 2 + 8 = 16. The long takes bytes 2 to 5 in little-endian order,
    // giving 0x05040302.
    EXPECT_EQ(asset->Read(flags, 2), 2);
    EXPECT_EQ(asset->Read(&word, 1), 1);
    EXPECT_EQ(asset->Read(&half, 1), 1);
    EXPECT_EQ(asset->Read(&wide, 1), 1);
    EXPECT_FALSE(flags[0]); // byte 0
    EXPECT_TRUE(flags[1]);  // byte 1
    EXPECT_EQ(word, 0x05040302l);
    EXPECT_EQ(half, 0x0706);
    EXPECT_EQ(asset->GetPosition(), 16);
}

TEST_P(AssetSourceTest, SeeksFromEachOriginAndNeverBeforeTheStart)
{
    // Origin 0 counts from the start, 1 from the current position and 2 from the end; position -1
    // marks a refused seek.
    struct Case {
        int offset;
        int origin;
        int position;
    };
    // Each seek starts at position 10.
    const Case cases[] = {{-4, 2, 96},
                          {0, 2, 100},
                          {5, 1, 15},
                          {-10, 1, 0},
                          {3, 0, 3},
                          {-1, 0, -1},
                          {-11, 1, -1},
                          {-101, 2, -1},
                          {150, 0, 150}};
    ASSERT_TRUE(asset->Open());
    // From position 10: -4 from the end of 100 gives 96 and -10 from current gives 0, while -11
    // from current would land at -1 and is refused, leaving the position at 10. Seeking past the
    // end, to 150, is allowed.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " from " << c.origin);
        ASSERT_EQ(asset->SetPosition(10, 0), 10);
        EXPECT_EQ(asset->SetPosition(c.offset, c.origin), c.position);
        EXPECT_EQ(asset->GetPosition(), c.position < 0 ? 10 : c.position);
    }
    // Beyond the end there is nothing to read.
    ASSERT_EQ(asset->SetPosition(150, 0), 150);
    char byte;
    EXPECT_EQ(asset->Read(&byte, 1), 0);
}

TEST_P(AssetSourceTest, AnUnknownOriginCountsAsTheStartOnlyForFiles)
{
    ASSERT_TRUE(asset->Open());
    ASSERT_EQ(asset->SetPosition(10, 0), 10);
    // Origin 7 is none of the three: a plain file seeks from the start to 3, and every other
    // source refuses with -1.
    EXPECT_EQ(asset->SetPosition(3, 7), GetParam() == Source::PlainFile ? 3 : -1);
}

TEST_P(AssetSourceTest, AfterOpenNothingIsWritten)
{
    ASSERT_TRUE(asset->Open());
    const int value = 7;
    // Open leaves the asset readable only, so Write stores nothing and the size stays 100.
    EXPECT_EQ(asset->Write(&value, 1), 0);
    EXPECT_EQ(asset->GetSize(), 100);
}

TEST_P(AssetSourceTest, SecondOpenRewindsMemoryAndIsRefusedElsewhere)
{
    ASSERT_TRUE(asset->Open());
    ASSERT_EQ(asset->SetPosition(40, 0), 40);
    // A second Open rewinds a memory source to 0; the other sources refuse it and keep position
    // 40.
    EXPECT_EQ(asset->Open(), IsMemory());
    EXPECT_EQ(asset->GetPosition(), IsMemory() ? 0 : 40);
    char byte;
    ASSERT_EQ(asset->Read(&byte, 1), 1); // still open either way
}

TEST_P(AssetSourceTest, CreateWritesOnlyFilesAndDynamicBuffers)
{
    bool writable = GetParam() == Source::Dynamic || GetParam() == Source::PlainFile;
    // Create is called without Open: only a dynamic buffer and a plain file accept it and then
    // take the three bytes; a static buffer and the archive sources refuse both.
    EXPECT_EQ(asset->Create(), writable);
    const char text[] = "new";
    EXPECT_EQ(asset->Write(text, 3), writable ? 3 : 0);
}

TEST_P(AssetSourceTest, CloseEndsReadingOfFilesAndArchiveViews)
{
    ASSERT_TRUE(asset->Open());
    // The first Close succeeds everywhere; a second one succeeds only for memory sources, which
    // also keep reading after it.
    EXPECT_TRUE(asset->Close());
    EXPECT_EQ(asset->Close(), IsMemory());
    char byte;
    EXPECT_EQ(asset->Read(&byte, 1), IsMemory() ? 1 : 0);
    if (IsArchive()) {
        EXPECT_EQ(asset->GetPosition(), -1);
    }
    // Reopening starts again at byte 0.
    ASSERT_TRUE(asset->Open());
    EXPECT_EQ(asset->Read(&byte, 1), 1);
    EXPECT_EQ(byte, 0);
}

TEST_P(AssetSourceTest, ACopyReadsOnFromTheSamePlace)
{
    ASSERT_TRUE(asset->Open());
    ASSERT_EQ(asset->SetPosition(20, 0), 20);
    Asset copy(*asset);
    // The copy carries no filename string, yet reads on from position 20 of the original.
    EXPECT_EQ(copy.GetFilename().GetString(), nullptr);
    char mine[4], theirs[4];
    ASSERT_EQ(copy.Read(theirs, 4), 4);
    EXPECT_EQ(std::string(theirs, 4), bytes.substr(20, 4));
    // For files and archive views the two positions move apart, and the original's Close leaves
    // the copy reading on from byte 24.
    if (!IsMemory()) {
        // Their own positions, and closing one leaves the other open.
        ASSERT_EQ(asset->Read(mine, 4), 4);
        EXPECT_EQ(std::string(mine, 4), bytes.substr(20, 4));
        EXPECT_TRUE(asset->Close());
        ASSERT_EQ(copy.Read(theirs, 4), 4);
        EXPECT_EQ(std::string(theirs, 4), bytes.substr(24, 4));
    }
}

INSTANTIATE_TEST_SUITE_P(EverySource, AssetSourceTest,
                         ::testing::Values(Source::Static, Source::Dynamic, Source::PlainFile,
                                           Source::LooseFile, Source::ArchiveOnDisk, Source::ArchiveInMemory),
                         [](const ::testing::TestParamInfo<Source>& source) {
                             // The source name becomes the suffix of each test's name.
                             return SourceName(source.param);
                         });

TEST_F(AssetTest, WritesGrowADynamicBufferFromItsCursor)
{
    DynamicBuffer buffer;
    Asset asset(&buffer);
    const int ints[2] = {1, -2};
    const long word = -3;
    const bool flag = true;
    // Two ints take 8 bytes, the long 4 and the bool 1, so 13 bytes with the cursor at 13.
    EXPECT_EQ(asset.Write(ints, 2), 2);
    EXPECT_EQ(asset.Write(&word, 1), 1);
    EXPECT_EQ(asset.Write(&flag, 1), 1);
    EXPECT_EQ(buffer.GetSize(), 13);
    EXPECT_EQ(buffer.GetPosition(), 13);

    // Past the end: the size rises over zeros.
    ASSERT_EQ(asset.SetPosition(4, 2), 17);
    const unsigned short half = 0xBEEF;
    EXPECT_EQ(asset.Write(&half, 1), 1);
    EXPECT_EQ(asset.GetSize(), 19);
    const uint8_t expected[19] = {
        1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFD, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0xEF, 0xBE};
    // The short 0xBEEF lands little-endian, as 0xEF and 0xBE at 17 and 18.
    EXPECT_EQ(std::memcmp(buffer.GetData(), expected, sizeof(expected)), 0);

    // Read back through a second asset over the same buffer.
    Asset reader(&buffer);
    // Opening a memory source rewinds, so the reader starts at 0 although the buffer's cursor sits
    // at 19.
    ASSERT_TRUE(reader.Open());
    int back[2];
    long wordBack;
    EXPECT_EQ(reader.Read(back, 2), 2);
    EXPECT_EQ(reader.Read(&wordBack, 1), 1);
    EXPECT_EQ(back[1], -2);
    EXPECT_EQ(wordBack, -3);
}

TEST_F(AssetTest, AnAbsurdWriteCountAllocatesNothing)
{
    DynamicBuffer buffer;
    Asset asset(&buffer);
    const double value = 1;
    // INT_MAX doubles is more bytes than an int holds, and -1 is negative: both must fail before
    // any block is allocated and without a fatal error.
    EXPECT_EQ(asset.Write(&value, INT_MAX), 0);
    EXPECT_EQ(asset.Write(&value, -1), 0);
    EXPECT_EQ(buffer.GetData(), nullptr);
    EXPECT_TRUE(os->fatalErrors.empty());
}

TEST_F(AssetTest, CreateMakesAndTruncatesAFile)
{
    dir.WriteFile("out.bin", "old contents");
    Asset asset("out.bin");
    // Create empties the existing file; none of its old 12 bytes may remain after the 4 new ones.
    ASSERT_TRUE(asset.Create());
    const short values[2] = {0x4241, 0x4443};
    // 0x4241 and 0x4443 are written little-endian, as "AB" and "CD".
    EXPECT_EQ(asset.Write(values, 2), 2);
    EXPECT_TRUE(asset.Close());
    EXPECT_EQ(dir.ReadFile("out.bin"), "ABCD");

    const char more = 'x';
    EXPECT_EQ(asset.Write(&more, 1), 0); // read-only once closed
}

TEST_F(AssetTest, SizeOfAClosedFileLeavesItClosed)
{
    dir.WriteFile("seven.bin", "1234567");
    Asset asset("seven.bin");
    // GetSize answers for an unopened file without opening it, so the Read that follows fails and
    // logs a line.
    EXPECT_EQ(asset.GetSize(), 7);
    char byte;
    EXPECT_EQ(asset.Read(&byte, 1), 0);
    EXPECT_EQ(TakeLines(), Lines{"Tried to read from file that is not open for reading\n"});

    Asset missing("missing.bin");
    // A missing file has size 0 and fails Open without logging.
    EXPECT_EQ(missing.GetSize(), 0);
    EXPECT_FALSE(missing.Open());
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(AssetTest, SizeOfAnOpenFileKeepsThePosition)
{
    dir.WriteFile("seven.bin", "1234567");
    Asset asset("seven.bin");
    ASSERT_TRUE(asset.Open());
    ASSERT_EQ(asset.SetPosition(3, 0), 3);
    // Asking for the size of an open file must not move its position from 3.
    EXPECT_EQ(asset.GetSize(), 7);
    EXPECT_EQ(asset.GetPosition(), 3);
}

TEST_F(AssetTest, AStaticBufferIsNeverWrittenAndItsPositionKeepsReadsInside)
{
    const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    StaticBuffer buffer;
    buffer.size = 6;
    buffer.data = bytes;
    Asset asset(&buffer);
    EXPECT_FALSE(asset.Create());
    EXPECT_EQ(asset.Write(bytes, 1), 0);

    // A position set from outside the asset, beyond the data or before it.
    int value;
    // 7 lies beyond the 6 bytes and -4 before them, and INT_MIN is the most negative int: each
    // read returns 0 and leaves the position as it was set.
    for (int position : {7, -4, INT_MIN}) {
        buffer.position = position;
        EXPECT_EQ(asset.Read(&value, 1), 0);
        EXPECT_EQ(buffer.position, position);
    }
}

TEST_F(AssetTest, WithoutAnySourceNothingHappens)
{
    // Shuts the platform down before the asset exists, so neither a file system nor an archive
    // manager is there.
    Platform::Shutdown();
    Asset asset("anything.bin");
    char byte = 0;
    EXPECT_FALSE(asset.Open());
    EXPECT_FALSE(asset.Create());
    EXPECT_FALSE(asset.Close());
    EXPECT_EQ(asset.Read(&byte, 1), 0);
    EXPECT_EQ(asset.Write(&byte, 1), 0);
    EXPECT_EQ(asset.GetSize(), 0);
    // With no source GetPosition gives 0, but SetPosition gives -1.
    EXPECT_EQ(asset.GetPosition(), 0);
    EXPECT_EQ(asset.SetPosition(0, 0), -1);
}

TEST_F(AssetTest, ACopyOfAnOpenFileAssetHasItsOwnHandle)
{
    dir.WriteFile("text.txt", "abcdefgh");
    Asset asset("text.txt");
    ASSERT_TRUE(asset.Open());
    char first[3];
    ASSERT_EQ(asset.Read(first, 3), 3);

    // The copy of an open file reads on from 3 through its own handle and leaves the original at
    // 3; closing the copy does not close the original.
    Asset copy(asset);
    char rest[5];
    ASSERT_EQ(copy.Read(rest, 5), 5);
    EXPECT_EQ(std::string(rest, 5), "defgh");
    EXPECT_EQ(asset.GetPosition(), 3);
    EXPECT_TRUE(copy.Close());
    EXPECT_EQ(asset.Read(rest, 2), 2);
    EXPECT_EQ(std::string(rest, 2), "de");
}

} // namespace
