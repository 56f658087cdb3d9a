#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FileSystemFixture.h"

// What every backend's file system answers, on real files.

namespace {

using Lines = FileSystemTest::Lines;

TEST_F(FileSystemTest, TracesTheThreeOperationsOnlyWhileLogging)
{
    delete fs.CreateFileObject("a.bin");
    delete fs.CreateDirectoryObject("folder");
    fs.RescanDevices();
    EXPECT_TRUE(TakeLines().empty());

    fs.SetLogging(true);
    delete fs.CreateFileObject("a.bin");
    delete fs.CreateDirectoryObject("folder");
    fs.RescanDevices();
    EXPECT_EQ(TakeLines(),
              (Lines{"  >> \n",
                     "  >> FileSystem - CreateFileObject: a.bin\n",
                     "  >> \n",
                     "  >> \n",
                     "  >> FileSystem - CreateDirectoryObject: folder\n",
                     "  >> \n",
                     "  >> \n",
                     "  >> FileSystem - RescanDevices\n",
                     "  >> \n"}));
}

TEST_F(FileSystemTest, MissingPathIsReportedAndLeftNull)
{
    fs.SetLogging(true);
    auto file = std::unique_ptr<Platform_FileSystem_File>(fs.CreateFileObject(nullptr));
    auto directory = std::unique_ptr<Platform_FileSystem_Directory>(fs.CreateDirectoryObject(nullptr));
    EXPECT_EQ(TakeLines(), (Lines{"No path specified!\n", "No path specified!\n"}));
    EXPECT_EQ(file->GetPath(), nullptr);
    EXPECT_EQ(directory->GetPath(), nullptr);
    EXPECT_FALSE(file->Exists());
    EXPECT_FALSE(file->Open());
    EXPECT_FALSE(file->Create());
    EXPECT_FALSE(directory->Exists());
    EXPECT_EQ(directory->GetFileCount(), 0);
}

TEST_F(FileSystemTest, CreatingAFileObjectDoesNotTouchTheDisk)
{
    auto file = File(dir / "new.bin");
    EXPECT_EQ(file->GetPath(), dir / "new.bin");
    EXPECT_FALSE(dir.Exists("new.bin"));
    EXPECT_FALSE(file->Exists());
}

TEST_F(FileSystemTest, OperationsOnAClosedFileAreReported)
{
    struct Case {
        const char* name;
        std::function<int(Platform_FileSystem_File&)> call;
        int answer;
        const char* message;
    };
    const Case cases[] = {
        {"Close", [](Platform_FileSystem_File& f) { return int(f.Close()); }, 0, "File not open\n"},
        {"SetPosition",
         [](Platform_FileSystem_File& f) { return f.SetPosition(4, 0); },
         0,
         "File not open\n"},
        {"GetPosition", [](Platform_FileSystem_File& f) { return f.GetPosition(); }, 0, "File not open\n"},
        {"Read",
         [](Platform_FileSystem_File& f) {
             int v[2];
             return f.Read(v, 2);
         },
         0,
         "Tried to read from file that is not open for reading\n"},
        {"Write",
         [](Platform_FileSystem_File& f) {
             const short v[2] = {};
             return f.Write(v, 2);
         },
         0,
         "Tried to write to file that is not open for writing\n"},
    };
    dir.WriteFile("data.bin", "0123456789");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = File(dir / "data.bin");
        EXPECT_EQ(c.call(*file), c.answer);
        EXPECT_EQ(TakeLines(), Lines{c.message});
    }
}

TEST_F(FileSystemTest, OpenOfAMissingFileFailsAndLeavesItClosed)
{
    auto file = File(dir / "missing.bin");
    EXPECT_FALSE(file->Open());
    char byte;
    EXPECT_EQ(file->Read(&byte, 1), 0);
    EXPECT_EQ(TakeLines(), Lines{"Tried to read from file that is not open for reading\n"});
}

TEST_F(FileSystemTest, SecondOpenOrCreateIsRefusedAndKeepsTheFirstHandle)
{
    dir.WriteFile("data.bin", "abcdef");
    auto file = File(dir / "data.bin");
    ASSERT_TRUE(file->Open());
    char bytes[3];
    ASSERT_EQ(file->Read(bytes, 3), 3);

    EXPECT_FALSE(file->Open());
    EXPECT_FALSE(file->Create());
    EXPECT_EQ(TakeLines(), (Lines{"File already open\n", "File already open\n"}));
    EXPECT_EQ(file->GetPosition(), 3);
    ASSERT_EQ(file->Read(bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, 3), "def");
    EXPECT_EQ(dir.ReadFile("data.bin"), "abcdef");

    EXPECT_TRUE(file->Close());
    EXPECT_TRUE(file->Open()); // reopens after closing
}

TEST_F(FileSystemTest, EveryElementTypeRoundTripsWithItsFileSize)
{
    const bool b[2] = {true, false};
    const char c[2] = {'q', -3};
    const short s[2] = {-2, 30000};
    const int i[2] = {-70000, 123456789};
    const long l[2] = {-5, 2000000000};
    const unsigned char uc[2] = {0, 255};
    const unsigned short us[2] = {1, 65535};
    const unsigned int ui[2] = {7, 4000000000u};
    const unsigned long ul[2] = {9, 4000000000ul};
    const float f[2] = {1.5f, -0.25f};
    const double d[2] = {3.25, -1e300};

    auto file = File(dir / "types.bin");
    ASSERT_TRUE(file->Create());
    EXPECT_EQ(file->Write(b, 2) + file->Write(c, 2) + file->Write(s, 2) + file->Write(i, 2) +
                  file->Write(l, 2) + file->Write(uc, 2) + file->Write(us, 2) + file->Write(ui, 2) +
                  file->Write(ul, 2) + file->Write(f, 2) + file->Write(d, 2),
              22);
    ASSERT_TRUE(file->Close());
    // 1, 1, 2, 4, 4, 1, 2, 4, 4, 4 and 8 bytes: long keeps 4 bytes here too.
    EXPECT_EQ(dir.ReadFile("types.bin").size(), 2u * 35u);

    bool b2[2];
    char c2[2];
    short s2[2];
    int i2[2];
    long l2[2];
    unsigned char uc2[2];
    unsigned short us2[2];
    unsigned int ui2[2];
    unsigned long ul2[2];
    float f2[2];
    double d2[2];
    ASSERT_TRUE(file->Open());
    EXPECT_EQ(file->Read(b2, 2) + file->Read(c2, 2) + file->Read(s2, 2) + file->Read(i2, 2) +
                  file->Read(l2, 2) + file->Read(uc2, 2) + file->Read(us2, 2) + file->Read(ui2, 2) +
                  file->Read(ul2, 2) + file->Read(f2, 2) + file->Read(d2, 2),
              22);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(b2[k], b[k]);
        EXPECT_EQ(c2[k], c[k]);
        EXPECT_EQ(s2[k], s[k]);
        EXPECT_EQ(i2[k], i[k]);
        EXPECT_EQ(l2[k], l[k]);
        EXPECT_EQ(uc2[k], uc[k]);
        EXPECT_EQ(us2[k], us[k]);
        EXPECT_EQ(ui2[k], ui[k]);
        EXPECT_EQ(ul2[k], ul[k]);
        EXPECT_EQ(f2[k], f[k]);
        EXPECT_EQ(d2[k], d[k]);
    }
    EXPECT_TRUE(TakeLines().empty());
}

TEST_F(FileSystemTest, ElementsLieLittleEndianAndAnyNonZeroByteReadsAsTrue)
{
    dir.WriteFile("raw.bin", std::string("\x01\x02\x03\x04\x07\x00", 6));
    auto file = File(dir / "raw.bin");
    ASSERT_TRUE(file->Open());
    unsigned long word;
    bool flags[2];
    ASSERT_EQ(file->Read(&word, 1), 1);
    ASSERT_EQ(file->Read(flags, 2), 2);
    EXPECT_EQ(word, 0x04030201ul);
    EXPECT_TRUE(flags[0]);
    EXPECT_FALSE(flags[1]);
}

// Longs are converted a buffer at a time; a transfer longer than one buffer
// must neither lose nor repeat elements, and a cut file stops it whole.
TEST_F(FileSystemTest, LongTransfersSpanManyConversionBuffers)
{
    std::vector<long> values(3000);
    for (size_t k = 0; k < values.size(); ++k)
        values[k] = -7 * static_cast<long>(k);
    auto file = File(dir / "longs.bin");
    ASSERT_TRUE(file->Create());
    ASSERT_EQ(file->Write(values.data(), 3000), 3000);
    ASSERT_TRUE(file->Close());
    std::filesystem::resize_file(dir / "longs.bin", 2500 * 4 + 3);

    std::vector<long> back(3000, 1);
    ASSERT_TRUE(file->Open());
    EXPECT_EQ(file->Read(back.data(), 3000), 2500);
    EXPECT_TRUE(std::equal(values.begin(), values.begin() + 2500, back.begin()));
    EXPECT_EQ(back[2501], 1);
}

TEST_F(FileSystemTest, ReadsAnswerWholeElements)
{
    struct Case {
        const char* name;
        std::function<int(Platform_FileSystem_File&)> read;
        int answer;
    };
    const Case cases[] = {
        {"ten ints from six bytes",
         [](Platform_FileSystem_File& f) {
             int v[10];
             return f.Read(v, 10);
         },
         1},
        {"ten longs from six bytes",
         [](Platform_FileSystem_File& f) {
             long v[10];
             return f.Read(v, 10);
         },
         1},
        {"four shorts",
         [](Platform_FileSystem_File& f) {
             short v[4];
             return f.Read(v, 4);
         },
         3},
        {"one double",
         [](Platform_FileSystem_File& f) {
             double v;
             return f.Read(&v, 1);
         },
         0},
        {"no elements",
         [](Platform_FileSystem_File& f) {
             char v;
             return f.Read(&v, 0);
         },
         0},
        {"negative count",
         [](Platform_FileSystem_File& f) {
             char v;
             return f.Read(&v, -1);
         },
         0},
    };
    dir.WriteFile("six.bin", "abcdef");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = File(dir / "six.bin");
        ASSERT_TRUE(file->Open());
        EXPECT_EQ(c.read(*file), c.answer);
        EXPECT_TRUE(TakeLines().empty());
    }
}

TEST_F(FileSystemTest, SeeksFromEachOrigin)
{
    struct Case {
        int offset;
        int origin;
        int position;
    };
    // Each seek starts at position 4 of a 10-byte file.
    const Case cases[] = {
        {2, 0, 2},
        {2, 1, 6},
        {0, 2, 10},
        {-4, 2, 6},
        {3, 7, 3},
        {-1, 0, -1},
        {-5, 1, -1},
        {20, 0, 20},
    };
    dir.WriteFile("ten.bin", "0123456789");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " from " << c.origin);
        auto file = File(dir / "ten.bin");
        ASSERT_TRUE(file->Open());
        ASSERT_EQ(file->SetPosition(4, 0), 4);
        EXPECT_EQ(file->SetPosition(c.offset, c.origin), c.position);
        EXPECT_EQ(file->GetPosition(), c.position < 0 ? 4 : c.position);
    }
}

TEST_F(FileSystemTest, ReadingAWriteOnlyFileAndWritingAReadOnlyOneFail)
{
    dir.WriteFile("data.bin", "abc");
    auto file = File(dir / "data.bin");
    char bytes[3] = {'x', 'y', 'z'};
    ASSERT_TRUE(file->Create());
    EXPECT_EQ(file->Read(bytes, 3), 0);
    EXPECT_EQ(TakeLines(), Lines{"Read operation failed\n"});
    ASSERT_TRUE(file->Close());
    EXPECT_EQ(dir.ReadFile("data.bin"), ""); // Create truncates

    ASSERT_TRUE(file->Open());
    EXPECT_EQ(file->Write(bytes, 3), 0);
    EXPECT_EQ(TakeLines(), Lines{"Write operation failed\n"});
}

TEST_F(FileSystemTest, ExistsOnlyForEntriesThatAreNotDirectories)
{
    dir.WriteFile("file.bin", "x");
    dir.MakeDirectory("folder");
    EXPECT_TRUE(File(dir / "file.bin")->Exists());
    EXPECT_FALSE(File(dir / "folder")->Exists());
    EXPECT_FALSE(File(dir / "nothing")->Exists());
    EXPECT_FALSE(File(dir / "folder")->Open());
    EXPECT_FALSE(File(dir / "folder")->Create());

    EXPECT_TRUE(Directory(dir / "folder")->Exists());
    EXPECT_FALSE(Directory(dir / "file.bin")->Exists());
    EXPECT_FALSE(Directory(dir / "nothing")->Exists());
}

TEST_F(FileSystemTest, DeleteRemovesTheFileAndTheObjectStaysUsable)
{
    dir.WriteFile("gone.bin", "x");
    auto file = File(dir / "gone.bin");
    file->Delete();
    EXPECT_FALSE(dir.Exists("gone.bin"));
    EXPECT_FALSE(file->Open());
    ASSERT_TRUE(file->Create());
    EXPECT_EQ(file->Write("yz", 2), 2);
    EXPECT_TRUE(file->Close());
    EXPECT_EQ(dir.ReadFile("gone.bin"), "yz");
}

TEST_F(FileSystemTest, ScanListsBareNamesWithoutDotEntriesAndRescansCleanly)
{
    dir.WriteFile("one.txt", "1");
    dir.WriteFile("two.bin", "2");
    dir.MakeDirectory("Alpha");
    dir.MakeDirectory("beta/inner");
    dir.WriteFile("beta/deep.txt", "3");

    auto directory = Directory(dir.Root().string());
    EXPECT_EQ(Subdirectories(*directory), (Lines{"Alpha", "beta"}));
    EXPECT_EQ(Files(*directory), (Lines{"one.txt", "two.bin"}));
    directory->Scan();
    EXPECT_EQ(Subdirectories(*directory), (Lines{"Alpha", "beta"}));
    EXPECT_EQ(Files(*directory), (Lines{"one.txt", "two.bin"}));

    EXPECT_EQ(directory->GetSubdirectory(-1), nullptr);
    EXPECT_EQ(directory->GetSubdirectory(2), nullptr);
    EXPECT_EQ(directory->GetFile(directory->GetFileCount()), nullptr);

    // The lists reflect the disk at the last scan only.
    dir.WriteFile("three.txt", "3");
    EXPECT_EQ(directory->GetFileCount(), 2);
    directory->Scan();
    EXPECT_EQ(directory->GetFileCount(), 3);
}

TEST_F(FileSystemTest, ScanOfALargeDirectoryGrowsItsLists)
{
    for (int i = 0; i < 150; ++i)
        dir.WriteFile("f" + std::to_string(i), "");
    for (int i = 0; i < 70; ++i)
        dir.MakeDirectory("d" + std::to_string(i));
    auto directory = Directory(dir.Root().string());
    EXPECT_EQ(directory->GetFileCount(), 150);
    EXPECT_EQ(directory->GetSubdirectoryCount(), 70);
}

TEST_F(FileSystemTest, DirectoryCreateIsOneLevelAndDeleteNeedsItEmpty)
{
    auto nested = Directory(dir / "a/b");
    nested->Create();
    EXPECT_FALSE(nested->Exists()); // the parent is missing

    auto parent = Directory(dir / "a");
    parent->Create();
    nested->Create();
    EXPECT_TRUE(parent->Exists());
    EXPECT_TRUE(nested->Exists());

    parent->Delete();
    EXPECT_TRUE(parent->Exists());
    nested->Delete();
    parent->Delete();
    EXPECT_FALSE(dir.Exists("a"));
}

} // namespace
