#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FileSystemFixture.h"

// What the Windows file system adds: the drives as devices, and paths that
// the system itself takes with either separator and in any letter case.

namespace {

using Lines = FileSystemTest::Lines;

class Win32FileSystemTest : public FileSystemTest { };

TEST_F(Win32FileSystemTest, TheDevicesAreTheDrivesWithoutTheirBackslash)
{
    char roots[256] = {};
    const DWORD length = GetLogicalDriveStringsA(255, roots);
    ASSERT_GT(length, 0u);
    Lines drives;
    for (const char* root = roots; *root; root += std::strlen(root) + 1)
        drives.push_back(std::string(root, std::strlen(root) - 1));
    for (int pass = 0; pass < 2; ++pass) {
        Lines names;
        for (int i = 0; i < fs.GetDeviceCount(); ++i)
            names.push_back(fs.GetDevice(i)->GetName());
        EXPECT_EQ(names, drives);
        EXPECT_EQ(fs.GetDevice(-1), nullptr);
        EXPECT_EQ(fs.GetDevice(fs.GetDeviceCount()), nullptr);
        fs.RescanDevices();
    }
    // Wine's drive C: and the build machine's root as Z:.
    EXPECT_NE(std::find(drives.begin(), drives.end(), "C:"), drives.end());
}

// Each case names what is on disk as Texture/Orvanta.png or Fonts/Sub/Font.png.
TEST_F(Win32FileSystemTest, PathsTakeEitherSeparatorAndAnyLetterCase)
{
    const struct {
        const char* path;
        const char* content;
    } cases[] = {
        {"Texture/Orvanta.png", "orvanta"},
        {"texture/ORVANTA.PNG", "orvanta"},
        {"TEXTURE\\orvanta.png", "orvanta"},
        {"fonts\\sub/Font.png", "font"},
        {"./fonts//SUB/font.png", "font"},
        {"fonts/sub/../../texture/orvanta.png", "orvanta"},
        {"texture/missing.png", nullptr},
        {"missing/orvanta.png", nullptr},
    };
    dir.WriteFile("Texture/Orvanta.png", "orvanta");
    dir.WriteFile("Fonts/Sub/Font.png", "font");
    dir.EnterAsWorkingDirectory();
    for (const auto& c : cases) {
        for (const std::string& path : {std::string(c.path), dir / c.path}) {
            SCOPED_TRACE(path);
            auto file = File(path);
            EXPECT_EQ(file->Exists(), c.content != nullptr);
            ASSERT_EQ(file->Open(), c.content != nullptr);
            if (!c.content)
                continue;
            char bytes[16] = {};
            const int count = file->Read(bytes, 16);
            EXPECT_EQ(std::string(bytes, count), c.content);
        }
    }
    EXPECT_TRUE(Directory("TEXTURE")->Exists());
    EXPECT_EQ(Files(*Directory("texture")), Lines{"Orvanta.png"});

    // A file made through another spelling of its folder lands in the folder.
    auto made = File("texture/New.png");
    ASSERT_TRUE(made->Create());
    made->Close();
    EXPECT_TRUE(dir.Exists("Texture/New.png"));
    File("TEXTURE/NEW.PNG")->Delete();
    EXPECT_FALSE(dir.Exists("Texture/New.png"));
    EXPECT_TRUE(TakeLines().empty());
}

// Other programs may read a file while the engine writes it, and write one
// while the engine reads it.
TEST_F(Win32FileSystemTest, OpenFilesAreSharedForReadingAndWriting)
{
    auto written = File(dir / "shared.bin");
    ASSERT_TRUE(written->Create());
    ASSERT_EQ(written->Write("abc", 3), 3);
    EXPECT_EQ(dir.ReadFile("shared.bin"), "abc");

    auto read = File(dir / "shared.bin");
    ASSERT_TRUE(read->Open());
    HANDLE other = CreateFileA((dir / "shared.bin").c_str(),
                               GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr,
                               OPEN_EXISTING,
                               0,
                               nullptr);
    EXPECT_NE(other, INVALID_HANDLE_VALUE);
    CloseHandle(other);
}

} // namespace
