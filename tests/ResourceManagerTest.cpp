/*
 * Tests the resource manager's shared cache of bitmap strips through the free functions
 * LoadBitmapStrip, AssignBitmapStrip and ReleaseBitmapStrip. The fixture writes two engine bitmap
 * files and a PNG into the base fixture's directory, registers the image decoders and owns a
 * ResourceManager whose per-strip reference counts the tests read back. The tests cover sharing by
 * name and transformation, how counts move on load, assign and release, re-reading a file once its
 * strip is freed, and the report line for files that give no pictures. Two tests set up the
 * platform themselves, to check destruction and the case with no manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/ResourceManager.h"
#include "platform/Platform.h"
#include "render/Bitmap.h"
#include "render/Bitmap_16bit.h"
#include "render/ImageDecoders.h"
#include "tests/support/BackendFileSystem.h"
#include "tests/support/BitmapFiles.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/OnDiskFixture.h"
#include "tests/support/RecordingOS.h"
#include "tests/support/TempDirectory.h"

namespace {

// An engine bitmap file of opaque 1 x 1 frames, one per colour.
std::string OpaqueFrames(std::initializer_list<uint16_t> colors)
{
    std::string frames;
    for (uint16_t color : colors) {
        frames += BitmapFiles::Opaque16(1, 1, {color});
    }
    // The frame count written is the number of colours, so {1, 2, 3} gives a three-frame file.
    return BitmapFiles::File("QBB16BIT", 0, int32_t(colors.size()), frames);
}

// Reads cel 0's top-left colour untransformed, which shows which version of a file a strip was
// read from: 0xF800 before Red.qbb is rewritten, 0x001F after.
uint16_t FirstPixel(const BitmapStripRef& handle)
{
    return handle.GetCel(0)->GetPixelColor(0, 0, Transformation_None);
}

class ResourceManagerTest : public OnDiskFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first because the files below go into its directory.
        OnDiskFixture::SetUp();
        dir.WriteFile("Texture/Red.qbb", OpaqueFrames({0xF800}));
        dir.WriteFile("Texture/Green.qbb", OpaqueFrames({0x07E0}));
        dir.WriteFile("Texture/Option.png", ImageFiles::Read("png/rgba8.png"));
        // Without the decoders, Option.png would fail with "no image decoder reads this kind of
        // file".
        RegisterImageDecoders();
    }

    int Count(const BitmapStripRef& handle) { return manager.GetRefCount(handle.GetStrip()); }

    // A manager must exist while handles are used; with none, a load reports a fatal error
    // instead, as the last test shows.
    ResourceManager manager;
};

// As the rows show, only the end of the name counts and case is ignored. A bare "bm", "am", "qbb"
// or "rle" is not taken while "xbm" and "abm" are, and null or empty names give false.
TEST(ResourceManagerNameTest, EndingsDecideBetweenBitmapFileAndImage)
{
    const struct {
        const char* name;
        bool bitmapFile;
    } cases[] = {
        {"Texture/Option.png", false},
        {"Sprites/Hero.QBB", true},
        {"a.abm", true},
        {"a.rle", true},
        {"a.bm", true},
        {"a.am", true},
        {"photo.gam", true},
        {"x.jpg", false},
        {"picture.gif", false},
        {"qbb", false},
        {"rle", false},
        {"xbm", true},
        {"abm", true},
        {"bm", false},
        {"am", false},
        {"", false},
        {nullptr, false},
        {"bm.png", false},
    };
    for (const auto& c : cases) {
        // A null name is printed as "(null)" because streaming a null char pointer is not allowed.
        EXPECT_EQ(ResourceManager::IsBitmapFileName(c.name), c.bitmapFile) << (c.name ? c.name : "(null)");
    }
}

TEST_F(ResourceManagerTest, LoadsOfOneNameShareTheStripUntilTheLastRelease)
{
    BitmapStripRef first;
    BitmapStripRef second;
    LoadBitmapStrip("Texture/Red.qbb", first, 1, Transformation_None);
    LoadBitmapStrip("Texture/Red.qbb", second, 1, Transformation_None);
    ASSERT_FALSE(first.IsNull());
    EXPECT_EQ(first, second);
    EXPECT_EQ(Count(first), 2);
    EXPECT_EQ(FirstPixel(first), 0xF800);

    // Replaced on disk: a live strip is not read again, a freed one is.
    dir.WriteFile("Texture/Red.qbb", OpaqueFrames({0x001F}));
    BitmapStripRef third;
    // First and second still hold the strip, so the cached strip is returned and the rewritten
    // file is not read.
    LoadBitmapStrip("Texture/Red.qbb", third, 1, Transformation_None);
    EXPECT_EQ(FirstPixel(third), 0xF800);
    ReleaseBitmapStrip(third);

    BitmapStrip* shared = first.GetStrip();
    ReleaseBitmapStrip(first);
    // Each release takes away one reference: 2, then 1, then 0.
    EXPECT_EQ(manager.GetRefCount(shared), 1);
    ReleaseBitmapStrip(second);
    EXPECT_EQ(manager.GetRefCount(shared), 0);

    // With the count at zero the entry is gone, so this load reads the new file's 0x001F.
    LoadBitmapStrip("Texture/Red.qbb", third, 1, Transformation_None);
    EXPECT_EQ(FirstPixel(third), 0x001F);
    ReleaseBitmapStrip(third);
}

TEST_F(ResourceManagerTest, NamesAreMatchedNormalisedAndWithoutRegardToCase)
{
    BitmapStripRef slashes;
    LoadBitmapStrip("Texture/Red.qbb", slashes, 1, Transformation_None);
    // Backslashes and other cases reach the same entry, so each load only adds a reference.
    for (const char* spelling : {"Texture\\Red.qbb", "TEXTURE/red.QBB"}) {
        BitmapStripRef other;
        LoadBitmapStrip(spelling, other, 1, Transformation_None);
        EXPECT_EQ(other, slashes) << spelling;
        ReleaseBitmapStrip(other);
    }
    // Each spelling's handle was released in the loop, leaving slashes' single reference.
    EXPECT_EQ(Count(slashes), 1);
    ReleaseBitmapStrip(slashes);
}

TEST_F(ResourceManagerTest, EachTransformationHasItsOwnStripButTheCelCountDoesNotCount)
{
    BitmapStripRef plain;
    BitmapStripRef turned;
    BitmapStripRef moreCels;
    LoadBitmapStrip("Texture/Red.qbb", plain, 1, Transformation_None);
    // A rotation is part of the key, so it gets a strip of its own.
    LoadBitmapStrip("Texture/Red.qbb", turned, 1, Transformation_Rotate90);
    // The cel count is not part of the key: this shares plain's strip and raises its count to 2.
    LoadBitmapStrip("Texture/Red.qbb", moreCels, 4, Transformation_None);
    EXPECT_NE(plain, turned);
    EXPECT_EQ(plain, moreCels);
    EXPECT_EQ(Count(plain), 2);
    EXPECT_EQ(Count(turned), 1);
    ReleaseBitmapStrip(plain);
    ReleaseBitmapStrip(turned);
    ReleaseBitmapStrip(moreCels);
}

TEST_F(ResourceManagerTest, AnImageIsImportedOncePerTransformationWhateverTheCelCount)
{
    BitmapStripRef first;
    BitmapStripRef second;
    BitmapStripRef turned;
    BitmapStripRef cut;
    LoadBitmapStrip("Texture/Option.png", first, 1, Transformation_None);
    LoadBitmapStrip("Texture/Option.png", second, 1, Transformation_None);
    LoadBitmapStrip("Texture/Option.png", turned, 1, Transformation_Rotate90);
    LoadBitmapStrip("Texture/Option.png", cut, 2, Transformation_None);
    ASSERT_EQ(first.GetCelCount(), 1);
    EXPECT_EQ(first.GetCel(0)->GetType(), StringId("Bitmap_16bitAlphaCrop"));
    EXPECT_EQ(first.GetCelWidth(0), 23);
    EXPECT_EQ(first.GetCelHeight(0), 17);
    EXPECT_EQ(second, first);
    // Asking for two cels while the one-cel import is alive returns that import unchanged.
    EXPECT_EQ(cut, first); // the first import's single cel
    // Three references: first, second and cut.
    EXPECT_EQ(Count(first), 3);
    ASSERT_NE(turned, first);
    // A quarter turn swaps the 23 x 17 cel to 17 x 23.
    EXPECT_EQ(turned.GetCelWidth(0), 17);
    EXPECT_EQ(turned.GetCelHeight(0), 23);
    for (BitmapStripRef* handle : {&first, &second, &turned, &cut}) {
        ReleaseBitmapStrip(*handle);
    }

    // Freed, then imported afresh with two cels of 8 rows (the odd row dropped).
    LoadBitmapStrip("Texture/Option.png", cut, 2, Transformation_None);
    // Once every reference is gone, the import runs again and splits the 17 rows into 2 cels of 17
    // / 2 = 8 rows.
    ASSERT_EQ(cut.GetCelCount(), 2);
    EXPECT_EQ(cut.GetCelHeight(1), 8);
    ReleaseBitmapStrip(cut);
}

// The name decides, not the content: a GIF named as an engine bitmap file
// is read as one (and is no such file), and a bitmap file named as an image
// is imported (and no decoder takes it).
TEST_F(ResourceManagerTest, TheNameNotTheContentChoosesTheReader)
{
    dir.WriteFile("anim.gam", ImageFiles::Read("gif/anim.gif"));
    dir.WriteFile("red.png", OpaqueFrames({0xF800}));
    BitmapStripRef gif;
    BitmapStripRef bitmap;
    LoadBitmapStrip("anim.gam", gif, 1, Transformation_None);
    LoadBitmapStrip("red.png", bitmap, 3, Transformation_None);
    // The GIF data fails as an engine bitmap file and leaves a strip with no cels.
    EXPECT_EQ(gif.GetCelCount(), 0);
    // An import that fails still gives the requested number of cels, each 0 x 0.
    ASSERT_EQ(bitmap.GetCelCount(), 3); // empty cels, as many as asked for
    EXPECT_EQ(bitmap.GetCelWidth(0), 0);
    EXPECT_EQ(bitmap.GetCelHeight(2), 0);
    ReleaseBitmapStrip(gif);
    ReleaseBitmapStrip(bitmap);
}

TEST_F(ResourceManagerTest, AnEngineBitmapFileKeepsAllItsFrames)
{
    dir.WriteFile("Anim.qbb", OpaqueFrames({1, 2, 3}));
    BitmapStripRef handle;
    LoadBitmapStrip("Anim.qbb", handle, 1, Transformation_None);
    ASSERT_EQ(handle.GetCelCount(), 3);
    EXPECT_EQ(handle.GetCel(2)->GetPixelColor(0, 0, Transformation_None), 3);
    ReleaseBitmapStrip(handle);
}

// A file that cannot be read still gives a strip, shared and counted, and
// is reported once.
TEST_F(ResourceManagerTest, AMissingBitmapFileGivesAnEmptySharedStrip)
{
    // The second load shares the failed entry, so the file is tried and reported only once.
    BitmapStripRef first;
    BitmapStripRef second;
    LoadBitmapStrip("Missing.qbb", first, 1, Transformation_None);
    LoadBitmapStrip("Missing.qbb", second, 1, Transformation_None);
    ASSERT_FALSE(first.IsNull());
    EXPECT_EQ(first.GetCelCount(), 0);
    EXPECT_EQ(first, second);
    EXPECT_EQ(Count(first), 2);
    EXPECT_EQ(os->debugLines,
              std::vector<std::string>{
                  "ResourceManager::ReadBitmapStrip - Couldn't load Missing.qbb: there is no such file\n"});
    ReleaseBitmapStrip(first);
    ReleaseBitmapStrip(second);
}

// Whatever keeps a file from giving pictures, one line names the file and
// says why; a decoder that took the file said its own reason just before.
TEST_F(ResourceManagerTest, AFileWithoutPicturesIsNamedWithTheReason)
{
    std::string cut = ImageFiles::Read("png/rgba8.png");
    // The first half of a valid PNG gets past decoder selection but not decoding.
    cut.resize(cut.size() / 2);
    dir.WriteFile("Fonts/Empty.png", "");
    dir.WriteFile("Fonts/Text.png", "not a picture at all");
    dir.WriteFile("Fonts/Cut.png", cut);
    dir.WriteFile("Fonts/Wrong.qbb", "not an engine bitmap file");
    dir.MakeDirectory("Fonts/Folder.png");
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"Fonts/Missing.png", "there is no such file"},
        {"Fonts/Folder.png", "it is a folder, not a file"},
        {"Fonts/Empty.png", "the file is empty"},
        {"Fonts/Text.png", "no image decoder reads this kind of file"},
        {"Fonts/Cut.png", "its decoder could not read it"},
        {"Fonts/Wrong.qbb", "it is empty or not an engine bitmap file"},
    };
    for (const auto& c : cases) {
        os->debugLines.clear();
        BitmapStripRef handle;
        LoadBitmapStrip(c.name, handle, 1, Transformation_None);
        ASSERT_FALSE(os->debugLines.empty()) << c.name;
        EXPECT_EQ(os->debugLines.back(),
                  std::string("ResourceManager::ReadBitmapStrip - Couldn't load ") + c.name + ": " + c.why +
                      "\n");
        // Only Cut.png gives two lines: the decoder's own message, then the manager's.
        EXPECT_EQ(os->debugLines.size(), std::string(c.name) == "Fonts/Cut.png" ? 2u : 1u) << c.name;
        ReleaseBitmapStrip(handle);
    }
}

TEST_F(ResourceManagerTest, ANullPathLeavesTheHandleNull)
{
    BitmapStripRef handle;
    // Without a name there is nothing to load, so the handle stays null and no strip is counted.
    LoadBitmapStrip(nullptr, handle, 1, Transformation_None);
    EXPECT_TRUE(handle.IsNull());
}

TEST_F(ResourceManagerTest, AssigningMovesOneReferenceFromTheOldStripToTheNew)
{
    BitmapStripRef red;
    BitmapStripRef green;
    BitmapStripRef holder;
    LoadBitmapStrip("Texture/Red.qbb", red, 1, Transformation_None);
    LoadBitmapStrip("Texture/Green.qbb", green, 1, Transformation_None);
    // Assigning adds a reference to red, which is now held by red and holder.
    AssignBitmapStrip(holder, red);
    EXPECT_EQ(Count(red), 2);

    // Reassigning holder moves its reference: red drops to 1 and green rises to 2.
    AssignBitmapStrip(holder, green);
    EXPECT_EQ(holder, green);
    EXPECT_EQ(Count(red), 1);
    EXPECT_EQ(Count(green), 2);

    // The last reference to red goes with the assignment.
    BitmapStrip* redStrip = red.GetStrip();
    // Red's handle held the last reference, so red's strip count falls to 0.
    AssignBitmapStrip(red, green);
    EXPECT_EQ(manager.GetRefCount(redStrip), 0);
    EXPECT_EQ(Count(green), 3);

    // An empty handle assigned drops the reference and holds nothing.
    AssignBitmapStrip(holder, BitmapStripRef());
    EXPECT_TRUE(holder.IsNull());
    EXPECT_EQ(Count(green), 2);
    ReleaseBitmapStrip(red);
    ReleaseBitmapStrip(green);
}

// The release would come first and free a strip held by that handle alone;
// the strip must stay and keep its one reference.
TEST_F(ResourceManagerTest, AssigningAHandleTheStripItHoldsKeepsTheStrip)
{
    BitmapStripRef handle;
    LoadBitmapStrip("Texture/Red.qbb", handle, 1, Transformation_None);
    const BitmapStripRef copy = handle;
    // Copy and handle hold the same strip, so the count must stay 1 rather than passing through 0.
    AssignBitmapStrip(handle, copy);
    EXPECT_EQ(Count(handle), 1);
    // Assigning a handle to itself must also leave the count and the pixels as they were.
    AssignBitmapStrip(handle, handle);
    EXPECT_EQ(Count(handle), 1);
    EXPECT_EQ(FirstPixel(handle), 0xF800);
    ReleaseBitmapStrip(handle);
}

TEST_F(ResourceManagerTest, ReleasingEmptiesTheHandleAndNeverTouchesAnotherReference)
{
    BitmapStripRef kept;
    BitmapStripRef released;
    LoadBitmapStrip("Texture/Red.qbb", kept, 1, Transformation_None);
    // Released shares kept's strip, making the count 2 until it is released.
    AssignBitmapStrip(released, kept);
    ReleaseBitmapStrip(released);
    EXPECT_TRUE(released.IsNull());
    // A second release of an emptied handle must not take kept's reference.
    ReleaseBitmapStrip(released); // an empty handle: nothing
    EXPECT_EQ(Count(kept), 1);
    ReleaseBitmapStrip(kept);
}

TEST_F(ResourceManagerTest, AStripTheManagerNeverCountedIsNotReleased)
{
    // Lives on the stack, so the manager must not free it.
    BitmapStrip foreign;
    manager.Release(&foreign);
    EXPECT_EQ(manager.GetRefCount(&foreign), 0);
    // No entry was made for it: the manager's destruction must not delete it.
}

TEST_F(ResourceManagerTest, AStripHandedOverByAssignmentBelongsToTheManager)
{
    // Made with new, so after the assignment the manager owns it and deletes it on the last
    // release.
    BitmapStrip* made = new BitmapStrip;
    made->Add(new Bitmap_16bit(2, 2));
    BitmapStripRef handle;
    AssignBitmapStrip(handle, BitmapStripRef(made));
    EXPECT_EQ(manager.GetRefCount(made), 1);
    ReleaseBitmapStrip(handle); // frees the strip and its frame
    EXPECT_EQ(manager.GetRefCount(made), 0);
}

// The sanitiser build's leak check is what sees a strip left behind here.
TEST(ResourceManagerLifetimeTest, DestructionFreesStripsStillHeld)
{
    // No fixture here, so the OS and file system are installed by hand.
    Platform::SetPlatform_OS(new RecordingOS);
    Platform::SetPlatform_FileSystem(new BackendFileSystem);
    TempDirectory dir;
    dir.WriteFile("Held.qbb", OpaqueFrames({1, 2}));
    {
        ResourceManager manager;
        BitmapStripRef first;
        BitmapStripRef second;
        // An absolute path, since there is no fixture directory to resolve names against.
        LoadBitmapStrip(dir.Root().string().append("/Held.qbb").c_str(), first, 1, Transformation_None);
        // A different transformation gives a second strip, so two strips are still held when the
        // manager is destroyed.
        LoadBitmapStrip(dir.Root().string().append("/Held.qbb").c_str(), second, 1, Transformation_Rotate180);
        ASSERT_EQ(first.GetCelCount(), 2);
        // Each transformation's strip has one reference.
        EXPECT_EQ(manager.GetRefCount(first.GetStrip()), 1);
    }
    // Runs after the manager's scope has closed, so the manager is destroyed before the platform
    // goes.
    Platform::Shutdown();
}

TEST(ResourceManagerAbsentTest, HandleOperationsWithoutAManagerReportAndLeaveTheHandleNull)
{
    RecordingOS* os = new RecordingOS;
    Platform::SetPlatform_OS(os);
    BitmapStripRef handle;
    // No ResourceManager exists in this test, so the load must report a fatal error.
    LoadBitmapStrip("Texture/Red.qbb", handle, 1, Transformation_None);
    EXPECT_TRUE(handle.IsNull());
    // The error is reported once, with the singleton access message.
    ASSERT_EQ(os->fatalErrors.size(), 1u);
    EXPECT_EQ(os->fatalErrors[0].message, "Attempt to access a singleton instance before it's been created.");
    Platform::Shutdown();
}

} // namespace
