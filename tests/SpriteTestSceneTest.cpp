// The program's test scene, over the real textures: the pattern game code
// copies for holding strips.

#include <gtest/gtest.h>

#include <memory>

#include "app/SpriteControllerManager.h"
#include "assets/ResourceManager.h"
#include "game/cSpriteTestScene.h"
#include "platform/Platform.h"
#include "render/ImageDecoders.h"
#include "render/SpriteSystem.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/OnDiskFixture.h"

namespace {

class SpriteTestSceneTest : public OnDiskFixture {
protected:
    void SetUp() override
    {
        OnDiskFixture::SetUp();
        RegisterImageDecoders();
        for (const char* file : {"Texture/TestDisc.png", "Texture/TestSpinner.gif", "Fonts/Font.png"}) {
            dir.WriteFile(file, ImageFiles::ReadGameData(file));
        }
        spriteSystem = std::make_unique<SpriteSystem>();
        controllers = std::make_unique<SpriteControllerManager>();
        resources = std::make_unique<ResourceManager>();
    }
    void TearDown() override
    {
        resources.reset();
        controllers.reset();
        spriteSystem.reset();
        OnDiskFixture::TearDown();
    }

    // The references the manager counts on the file's strip, this look
    // included: it loads the strip (reading it anew if no one holds it).
    int References(const char* file)
    {
        BitmapStripRef handle;
        LoadBitmapStrip(file, handle, 1, Transformation_None);
        const int count = resources->GetRefCount(handle.GetStrip());
        ReleaseBitmapStrip(handle);
        return count;
    }

    std::unique_ptr<SpriteSystem> spriteSystem;
    std::unique_ptr<SpriteControllerManager> controllers;
    std::unique_ptr<ResourceManager> resources;
};

TEST_F(SpriteTestSceneTest, EachSpriteHoldsOneReferenceAndTheSceneLetsGoOfAll)
{
    {
        cSpriteTestScene scene(626, 596);
        for (int frame = 0; frame < 3; ++frame) {
            scene.Update(1.0f / 60);
            controllers->Update(1.0f / 60);
        }
        // Three discs and one spinner, each with its look.
        EXPECT_EQ(References("Texture/TestDisc.png"), 4);
        EXPECT_EQ(References("Texture/TestSpinner.gif"), 2);
    }
    EXPECT_EQ(References("Texture/TestDisc.png"), 1);
    EXPECT_EQ(References("Texture/TestSpinner.gif"), 1);
}

} // namespace
