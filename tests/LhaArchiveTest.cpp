// The -lh5- unpacker against archives made by jlha, checked with lhasa, and
// against damaged copies of them.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "audio/LhaArchive.h"
#include "tests/support/HostShell.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/YmFiles.h"

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// What lhasa extracts from the archive, or "lhasa failed".
std::string ExtractWithLhasa(const TempDirectory& dir, const std::string& archive)
{
    dir.WriteFile("check.lzh", archive);
    const std::string command =
        "cd '" + HostShell::Path(dir.Root()) + "' && lhasa pq check.lzh > extracted.bin";
    return HostShell::Run(command) == 0 ? dir.ReadFile("extracted.bin") : "lhasa failed";
}

// Text of words picked at random, with stretches of random bytes between.
std::string MixedData(size_t size)
{
    static const char* const words[] = {"chip ", "tune ", "envelope ", "noise ", "period ", "frame "};
    std::mt19937 random(7);
    std::string data;
    while (data.size() < size) {
        if (random() % 50 == 0) {
            for (int i = 0; i < 300; ++i)
                data += char(random());
        } else {
            data += words[random() % 6];
        }
    }
    data.resize(size);
    return data;
}

struct PackedCase {
    const char* name;
    std::string data;
};

TEST(LhaArchive, UnpacksWhatJlhaPacksAsLhasaDoes)
{
    TempDirectory dir;
    const std::vector<PackedCase> cases = {
        {"a YM register dump", YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 284, 15), 500))},
        {"several blocks of mixed text and bytes", MixedData(300000)},
        {"one repeated byte", std::string(20000, 'z')},
        {"a short text",
         std::string(40, 'a') + "the envelope restarts on every write of R13" + std::string(600, 'b')},
    };
    for (const PackedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = YmFiles::PackLh5(dir, c.data);
        ASSERT_FALSE(archive.empty()) << "jlha could not be run";
        ASSERT_EQ(archive.substr(2, 5), "-lh5-");
        ASSERT_EQ(archive[20], 0) << "not a level-0 header";
        ASSERT_EQ(ExtractWithLhasa(dir, archive), c.data);

        std::vector<uint8_t> member;
        std::string error;
        const std::vector<uint8_t> bytes = Bytes(archive);
        ASSERT_TRUE(LhaArchive::Unpack(bytes.data(), bytes.size(), member, error)) << error;
        EXPECT_TRUE(member == Bytes(c.data));
    }
}

struct Damage {
    const char* name;
    std::function<void(std::string&)> apply;
    const char* error;
    bool stored = false; // applied to the -lh0- archive, not the -lh5- one
};

// Makes the header checksum right again after a change to the header.
void FixChecksum(std::string& bytes)
{
    const size_t end = size_t(uint8_t(bytes[0])) + 2;
    if (bytes.size() < end)
        return;
    unsigned sum = 0;
    for (size_t i = 2; i < end; ++i)
        sum += uint8_t(bytes[i]);
    bytes[1] = char(sum);
}

uint32_t LoadLe32(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | uint8_t(bytes[offset + size_t(i)]);
    return value;
}

void SetLe32(std::string& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + size_t(i)] = char(value >> (8 * i));
}

// What LHA writes for data it cannot compress, or when told not to.
TEST(LhaArchive, ReadsStoredMembers)
{
    TempDirectory dir;
    std::mt19937 random(3);
    std::string noise(3000, 0);
    for (char& c : noise)
        c = char(random());
    const std::string dump = YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 284, 15), 300));
    const std::vector<PackedCase> cases = {{"a0o5", noise}, {"a0z", dump}};
    for (const PackedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string archive = YmFiles::PackLha(dir, c.data, c.name);
        ASSERT_EQ(archive.substr(2, 5), "-lh0-");
        ASSERT_EQ(ExtractWithLhasa(dir, archive), c.data);
        std::vector<uint8_t> member;
        std::string error;
        const std::vector<uint8_t> bytes = Bytes(archive);
        ASSERT_TRUE(LhaArchive::Unpack(bytes.data(), bytes.size(), member, error)) << error;
        EXPECT_TRUE(member == Bytes(c.data));
    }
}

// jlha writes level 2 unless told otherwise; its byte 1 is no checksum.
TEST(LhaArchive, NamesTheHeaderLevelItDoesNotRead)
{
    TempDirectory dir;
    const std::string dump = YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(0, 284, 15), 300));
    const struct {
        const char* options;
        const char* error;
    } cases[] = {
        {"a", "archive header level 2 not read, only level 0"},
        {"a1o5", "archive header level 1 not read, only level 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const std::vector<uint8_t> bytes = Bytes(YmFiles::PackLha(dir, dump, c.options));
        ASSERT_GT(bytes.size(), 21u);
        std::vector<uint8_t> member;
        std::string error;
        EXPECT_FALSE(LhaArchive::Unpack(bytes.data(), bytes.size(), member, error));
        EXPECT_EQ(error, c.error);
    }
}

// Byte 0 is the header size H; the packed data starts at H + 2.
TEST(LhaArchive, RefusesDamagedArchivesWithAReason)
{
    TempDirectory dir;
    const std::string original = YmFiles::Dump(YmFiles::Repeat(YmFiles::Tone(1, 100, 12), 700));
    const std::string archive = YmFiles::PackLh5(dir, original);
    ASSERT_EQ(archive.substr(2, 5), "-lh5-");
    const size_t dataStart = size_t(uint8_t(archive[0])) + 2;
    const size_t packedSize = size_t(uint8_t(archive[7])) | size_t(uint8_t(archive[8])) << 8;

    const std::vector<Damage> damages = {
        {"cut inside the header", [](std::string& b) { b.resize(12); }, "archive header cut short"},
        {"cut after the header",
         [&](std::string& b) { b.resize(dataStart); },
         "packed data runs past the end of the file"},
        {"cut inside the data",
         [&](std::string& b) { b.resize(dataStart + packedSize / 2); },
         "packed data runs past the end of the file"},
        {"a wrong header checksum",
         [](std::string& b) { b[1] = char(b[1] + 1); },
         "archive header checksum wrong"},
        {"a level-1 header",
         [](std::string& b) { b[20] = 1; },
         "archive header level 1 not read, only level 0"},
        {"a packed size beyond the file",
         [&](std::string& b) { SetLe32(b, 7, uint32_t(b.size())); },
         "packed data runs past the end of the file"},
        {"an original size of 0", [](std::string& b) { SetLe32(b, 11, 0); }, "unpacked size out of range"},
        {"an original size of 4 GiB",
         [](std::string& b) { SetLe32(b, 11, 0xFFFFFFFF); },
         "unpacked size out of range"},
        {"an original size larger than the data",
         [&](std::string& b) { SetLe32(b, 11, uint32_t(original.size() * 3)); },
         "packed data corrupt"},
        {"the table area scrambled",
         [&](std::string& b) {
             for (size_t i = dataStart + 2; i < dataStart + 12; ++i)
                 b[i] = char(b[i] ^ 0x5A);
         },
         "packed data corrupt"},
        {"a wrong CRC",
         [&](std::string& b) { b[dataStart - 2] = char(b[dataStart - 2] ^ 1); },
         "unpacked data fails its CRC"},
        {"another method",
         [](std::string& b) { b.replace(2, 5, "-lh6-"); },
         "archive method -lh6- not read, only -lh5- and -lh0-"},
        {"a stored member shorter than it says",
         [](std::string& b) { SetLe32(b, 7, LoadLe32(b, 7) - 1); },
         "stored data not of its original size",
         true},
        {"a stored member with a wrong CRC",
         [](std::string& b) { b[b.size() - 2] = char(b[b.size() - 2] ^ 1); }, // before the end byte
         "unpacked data fails its CRC",
         true},
    };
    const std::string stored = YmFiles::PackLha(dir, original, "a0z");
    ASSERT_EQ(stored.substr(2, 5), "-lh0-");
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::string bytes = damage.stored ? stored : archive;
        damage.apply(bytes);
        if (std::string(damage.error) != "archive header checksum wrong")
            FixChecksum(bytes);
        const std::vector<uint8_t> data = Bytes(bytes);
        std::vector<uint8_t> member;
        std::string error;
        EXPECT_FALSE(LhaArchive::Unpack(data.data(), data.size(), member, error));
        EXPECT_EQ(error, damage.error);
        EXPECT_TRUE(member.empty());
    }
}

} // namespace
