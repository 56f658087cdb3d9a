#include "core/DynamicBuffer.h"
#include "platform/Platform.h"
#include "render/BitmapStrip.h"
#include "render/Bitmap_16bit.h"
#include "render/Bitmap_16bitAlpha.h"
#include "render/Bitmap_16bitAlphaCrop.h"
#include "render/Bitmap_Alpha.h"
#include "render/Rgb565.h"
#include "tests/support/BitmapFiles.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/MemoryAsset.h"
#include "tests/support/OnDiskFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

using BitmapFiles::File;

std::string Saved(Bitmap& bitmap)
{
    DynamicBuffer buffer;
    Asset asset(&buffer);
    bitmap.Save(asset);
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), size_t(buffer.GetSize()));
}

// Frames of a file, owned.
struct Frames {
    explicit Frames(const std::string& file)
    {
        MemoryAsset asset(file);
        strip.reset(LoadBitmapFrames(asset.Get()));
    }
    ~Frames()
    {
        for (int i = 0; i < strip->GetCount(); ++i) {
            delete strip->Get(i);
        }
    }
    int Count() const { return strip->GetCount(); }
    Bitmap* operator[](int i) { return strip->Get(i); }
    const char* Type(int i) { return strip->Get(i)->GetType().GetString(); }

    std::unique_ptr<BitmapStrip> strip;
};

// A 3 x 2 picture in each class's section layout.
std::string Section16bit()
{
    return BitmapFiles::Opaque16(3, 2, {1, 2, 3, 4, 5, 6});
}
std::string SectionAlpha()
{
    return ByteWriter().Int32(3).Int32(2).Text("\x10\x20\x30\x40\x50\x60").bytes;
}
std::string Section16bitAlpha()
{
    return Section16bit() + "\x10\x20\x30\x40\x50\x60";
}
std::string SectionCrop()
{
    // 10 x 8 logical, 2 x 1 stored at (4, 5).
    return ByteWriter()
        .Int32(10)
        .Int32(8)
        .Int32(4)
        .Int32(5)
        .Int32(2)
        .Int32(1)
        .UInt16(0xF800)
        .UInt16(0x07E0)
        .Text("\x80\xFF")
        .bytes;
}

struct ClassCase {
    const char* tag;
    const char* type;
    std::string section;
    std::function<Bitmap*()> make;
};

std::vector<ClassCase> Classes()
{
    return {
        {"QBB16BIT", "Bitmap_16bit", Section16bit(), [] { return new Bitmap_16bit; }},
        {"QBB16BAL", "Bitmap_16bitAlpha", Section16bitAlpha(), [] { return new Bitmap_16bitAlpha; }},
        {"QBB16BAC", "Bitmap_16bitAlphaCrop", SectionCrop(), [] { return new Bitmap_16bitAlphaCrop; }},
        {"QBBALPHA", "Bitmap_Alpha", SectionAlpha(), [] { return new Bitmap_Alpha; }},
    };
}

TEST(BitmapFile, EveryClassLoadsAndSavesItsOwnFileByteForByte)
{
    for (const ClassCase& c : Classes()) {
        const std::string file = File(c.tag, 0, 0, c.section);
        std::unique_ptr<Bitmap> bitmap(c.make());
        MemoryAsset asset(file);
        bitmap->Load(asset.Get());
        EXPECT_STREQ(bitmap->GetType().GetString(), c.type);
        EXPECT_EQ(Saved(*bitmap), file) << c.tag;
    }
}

TEST(BitmapFile, SavedFileSizes)
{
    Frames frames(File("QBB16BIT", 0, 0, Section16bit()));
    EXPECT_EQ(Saved(*frames[0]).size(), 8u + 4 + 4 + 4 + 4 + 2 * 3 * 2);
    Frames crop(File("QBB16BAC", 0, 0, SectionCrop()));
    EXPECT_EQ(Saved(*crop[0]).size(), 8u + 4 + 4 + 24 + 3 * 2 * 1);
}

TEST(BitmapFile, PixelsReadBack)
{
    Frames opaque(File("QBB16BIT", 0, 0, Section16bit()));
    EXPECT_EQ(opaque[0]->GetPixelColor(2, 1, 0), 6);
    EXPECT_EQ(opaque[0]->GetPixelAlpha(2, 1, 0), 255);

    Frames alpha(File("QBB16BAL", 0, 0, Section16bitAlpha()));
    EXPECT_EQ(alpha[0]->GetPixelColor(1, 0, 0), 2);
    EXPECT_EQ(alpha[0]->GetPixelAlpha(1, 0, 0), 0x20);

    Frames crop(File("QBB16BAC", 0, 0, SectionCrop()));
    Bitmap* c = crop[0];
    EXPECT_EQ(c->GetWidth(0), 10);
    EXPECT_EQ(c->GetHeight(0), 8);
    EXPECT_EQ(c->GetHOffset(), 4);
    EXPECT_EQ(c->GetVOffset(), 5);
    EXPECT_EQ(c->GetPixelColor(5, 5, 0), 0x07E0);
    EXPECT_EQ(c->GetPixelAlpha(4, 5, 0), 0x80);
    EXPECT_EQ(c->GetPixelAlpha(3, 5, 0), 0);
    EXPECT_EQ(c->GetPixelColor(4, 6, 0), 0);

    // A crop bitmap draws like its whole image: its stored pixel (4, 5)
    // lands at (104, 105).
    Bitmap_16bit target(120, 120);
    target.Clear();
    c->Blit(&target, 100, 100, 0xFFFF, 255, 0);
    EXPECT_EQ(target.GetPixelColor(105, 105, 0), 0x07E0);
    EXPECT_EQ(target.GetPixelColor(104, 105, 0), Blend565(0, 0xF800, 0x80));
}

TEST(BitmapFile, FrameCounts)
{
    struct Case {
        int32_t count;
        int frames;
    };
    const Case cases[] = {{3, 3}, {1, 1}, {0, 1}, {-5, 1}};
    for (const ClassCase& c : Classes()) {
        for (const Case& k : cases) {
            std::string sections;
            for (int i = 0; i < k.frames; ++i) {
                sections += c.section;
            }
            Frames frames(File(c.tag, 0, k.count, sections));
            ASSERT_EQ(frames.Count(), k.frames) << c.tag << " count " << k.count;
            for (int i = 0; i < frames.Count(); ++i) {
                EXPECT_STREQ(frames.Type(i), c.type);
            }
        }
    }
    // Load reads the first frame of three.
    Bitmap_16bit first;
    MemoryAsset asset(File(
        "QBB16BIT", 0, 3, Section16bit() + ByteWriter().Int32(1).Int32(1).UInt16(9).bytes + Section16bit()));
    first.Load(asset.Get());
    EXPECT_EQ(first.GetWidth(0), 3);
}

TEST(BitmapFile, LegacyLayouts)
{
    struct Case {
        std::string file;
        const char* type; // null: nothing is read
    };
    const std::string legacyCrop = ByteWriter()
                                       .Int32(70000)
                                       .Int32(8)
                                       .UInt16(0xFFF0)
                                       .UInt16(5)
                                       .UInt16(2)
                                       .UInt16(1)
                                       .UInt16(1)
                                       .UInt16(2)
                                       .Byte(0x80)
                                       .Byte(0xFF)
                                       .bytes;
    const Case cases[] = {
        {ByteWriter().Text("QUIBB_BM").Int32(0).bytes + Section16bit(), "Bitmap_16bit"},
        {ByteWriter().Text("QUIBB_ABM").Int32(0).bytes + Section16bitAlpha(), "Bitmap_16bitAlpha"},
        {ByteWriter().Text("QUIBB_ABX").Int32(0).bytes + Section16bitAlpha(), nullptr}, // wrong suffix
        {ByteWriter().Text("QUIBB_AM").Int32(0).bytes + SectionAlpha(), "Bitmap_Alpha"},
        {ByteWriter().Text("QUIBB_BM").Int32(1).bytes + Section16bit(), nullptr}, // version 1
        {File("QBB16BIT", 1, 1, Section16bit()), nullptr},
        {File("QBB16BIX", 0, 1, Section16bit()), nullptr},                      // unknown tag
        {ByteWriter().Text("QUIBB_CABM").Int32(0).bytes + legacyCrop, nullptr}, // only its own Load
        {"QBB", nullptr},                                                       // cut in the tag
        {"", nullptr},
    };
    for (const Case& c : cases) {
        Frames frames(c.file);
        if (!c.type) {
            EXPECT_EQ(frames.Count(), 0) << c.file.substr(0, 9);
            continue;
        }
        ASSERT_EQ(frames.Count(), 1) << c.file.substr(0, 9);
        EXPECT_STREQ(frames.Type(0), c.type);
        EXPECT_EQ(frames[0]->GetWidth(0), 3);
    }

    Bitmap_16bitAlphaCrop crop;
    MemoryAsset cropFile(ByteWriter().Text("QUIBB_CABM").Int32(0).bytes + legacyCrop);
    crop.Load(cropFile.Get());
    EXPECT_EQ(crop.GetWidth(0), 70000);
    EXPECT_EQ(crop.GetHOffset(), 0xFFF0); // zero-extended
    EXPECT_EQ(crop.GetHPitch(), 2);
    EXPECT_EQ(crop.GetPixelColor(0xFFF1, 5, 0), 2);
    // It is written back in the modern form.
    EXPECT_EQ(Saved(crop),
              File("QBB16BAC",
                   0,
                   0,
                   ByteWriter()
                       .Int32(70000)
                       .Int32(8)
                       .Int32(0xFFF0)
                       .Int32(5)
                       .Int32(2)
                       .Int32(1)
                       .UInt16(1)
                       .UInt16(2)
                       .Byte(0x80)
                       .Byte(0xFF)
                       .bytes));
}

TEST(BitmapFile, EachClassLoadReadsItsOwnLegacyLayoutOnly)
{
    struct Case {
        std::function<Bitmap*()> make;
        std::string file;
        bool read;
    };
    const auto legacy = [](const char* tagAndSuffix, const std::string& section) {
        return ByteWriter().Text(tagAndSuffix).Int32(0).bytes + section;
    };
    const Case cases[] = {
        {[] { return new Bitmap_16bit; }, legacy("QUIBB_BM", Section16bit()), true},
        {[] { return new Bitmap_16bit; }, legacy("QUIBB_AM", Section16bit()), false},
        {[] { return new Bitmap_16bitAlpha; }, legacy("QUIBB_ABM", Section16bitAlpha()), true},
        {[] { return new Bitmap_16bitAlpha; }, legacy("QUIBB_ABX", Section16bitAlpha()), false},
        {[] { return new Bitmap_16bitAlpha; }, legacy("QUIBB_BM", Section16bitAlpha()), false},
        {[] { return new Bitmap_Alpha; }, legacy("QUIBB_AM", SectionAlpha()), true},
        {[] { return new Bitmap_Alpha; }, legacy("QUIBB_BM", SectionAlpha()), false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<Bitmap> bitmap(c.make());
        MemoryAsset asset(c.file);
        bitmap->Load(asset.Get());
        EXPECT_EQ(bitmap->GetWidth(0), c.read ? 3 : 0)
            << bitmap->GetType().GetString() << " " << c.file.substr(0, 9);
    }
}

TEST(BitmapFile, LoadOfAForeignOrBadFileKeepsTheContent)
{
    const std::string bad[] = {
        File("QBB16BAL", 0, 0, Section16bitAlpha()),    // another class
        File("QBB16BIT", 7, 0, Section16bit()),         // version
        ByteWriter().Text("QUIBB_CAXM").Int32(0).bytes, // wrong legacy suffix
        "",
    };
    for (const std::string& file : bad) {
        Bitmap_16bit opaque(2, 2);
        opaque.Fill(0x1234, 255);
        Bitmap_16bitAlphaCrop crop;
        MemoryAsset asset(file);
        opaque.Load(asset.Get());
        crop.Load(asset.Get());
        EXPECT_EQ(opaque.GetWidth(0), 2);
        EXPECT_EQ(opaque.GetPixelColor(1, 1, 0), 0x1234);
        EXPECT_EQ(crop.GetWidth(0), 0);
    }
}

TEST(BitmapFile, CutFilesKeepTheirSizesAndZeroWhatIsMissing)
{
    // Two and a half pixels of six, then the file ends.
    const std::string file =
        File("QBB16BIT", 0, 0, ByteWriter().Int32(3).Int32(2).UInt16(7).UInt16(8).bytes + "\x09");
    Frames frames(file);
    ASSERT_EQ(frames.Count(), 1);
    Bitmap* b = frames[0];
    EXPECT_EQ(b->GetWidth(0), 3);
    EXPECT_EQ(b->GetHeight(0), 2);
    EXPECT_EQ(b->GetPixelColor(1, 0, 0), 8);
    EXPECT_EQ(b->GetPixelColor(2, 0, 0), 0);
    EXPECT_EQ(b->GetPixelColor(2, 1, 0), 0);

    // The alpha plane of a cut 16bitAlpha is all zero.
    Frames alpha(File("QBB16BAL", 0, 0, Section16bit()));
    EXPECT_EQ(alpha[0]->GetPixelAlpha(0, 0, 0), 0);
    EXPECT_EQ(alpha[0]->GetPixelColor(0, 0, 0), 1);
}

TEST(BitmapFile, AbsurdSizesGiveEmptyBitmaps)
{
    struct Case {
        std::string file;
    };
    const std::string files[] = {
        File("QBB16BIT", 0, 0, ByteWriter().Int32(65536).Int32(65536).bytes), // overflows 32 bits
        File("QBB16BIT", 0, 0, ByteWriter().Int32(16384).Int32(8193).bytes),  // just past 256 MiB
        File("QBB16BIT", 0, 0, ByteWriter().Int32(-4).Int32(-4).bytes),       // positive product
        File("QBBALPHA", 0, 0, ByteWriter().Int32(0x10000001).Int32(1).bytes),
        File("QBB16BAL", 0, 0, ByteWriter().Int32(12000).Int32(8000).bytes), // over by both planes
        File("QBB16BAC", 0, 0, ByteWriter().Int32(10).Int32(10).Int32(-1).Int32(0).Int32(2).Int32(2).bytes),
        File("QBB16BAC",
             0,
             0,
             ByteWriter().Int32(10).Int32(10).Int32(0x7FFFFFFF).Int32(0).Int32(2).Int32(2).bytes),
        File("QBB16BAC",
             0,
             0,
             ByteWriter().Int32(10).Int32(10).Int32(0).Int32(0).Int32(1 << 28).Int32(1 << 28).bytes),
        File("QBB16BAL", 0, 0, ByteWriter().Int32(0x7FFFFFFF).Int32(0x7FFFFFFF).bytes),
    };
    for (const std::string& file : files) {
        Frames frames(file);
        ASSERT_EQ(frames.Count(), 1);
        Bitmap* b = frames[0];
        EXPECT_EQ(b->GetColorData(), nullptr);
        EXPECT_EQ(b->GetAlphaData(), nullptr);
        EXPECT_EQ(b->GetHPitch(), 0);
        Bitmap_16bit target(4, 4);
        target.Clear();
        b->Blit(&target, 0, 0, 0xFFFF, 255, 0);
        b->Copy(&target, 0, 0, 0xFFFF, 0);
        EXPECT_EQ(target.GetPixelColor(0, 0, 0), 0);
    }
}

TEST(BitmapFile, AHostileFrameCountStopsWhenTheFileIsUsedUp)
{
    Frames frames(File("QBB16BIT", 0, 0x7FFFFFFF, Section16bit() + Section16bit()));
    EXPECT_EQ(frames.Count(), 2);
}

using BitmapFileOnDisk = OnDiskFixture;

TEST_F(BitmapFileOnDisk, SaveThenLoadThroughARealFile)
{
    Frames source(File("QBB16BAC", 0, 0, SectionCrop()));
    const std::string path = dir / "picture.qbb";
    {
        Asset out{StringId(path.c_str())};
        source[0]->Save(out);
    }
    EXPECT_EQ(dir.ReadFile("picture.qbb"), File("QBB16BAC", 0, 0, SectionCrop()));
    Bitmap_16bitAlphaCrop loaded;
    Asset in{StringId(path.c_str())};
    loaded.Load(in);
    EXPECT_EQ(loaded.GetPixelColor(4, 5, 0), 0xF800);

    // A missing file loads nothing.
    Bitmap_16bit missing(1, 1);
    Asset none{StringId((dir / "missing.qbb").c_str())};
    missing.Load(none);
    EXPECT_EQ(missing.GetWidth(0), 1);
}

} // namespace
