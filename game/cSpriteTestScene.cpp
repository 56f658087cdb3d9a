#include "game/cSpriteTestScene.h"

#include <cmath>

#include "app/SpriteControllerManager.h"
#include "app/SpriteController_MoveTo.h"
#include "app/SpriteController_Shake.h"
#include "assets/ResourceManager.h"
#include "game/TestPattern.h"
#include "render/Transformation.h"

namespace {

const char kDiscFile[] = "Texture/TestDisc.png";
const char kSpinnerFile[] = "Texture/TestSpinner.gif";
const char kFontFile[] = "Fonts/Font.png";
const char kCaption[] = "Hello! Kind words, in a friendly font.";
constexpr float kSpinnerCelsPerSecond = 10;
constexpr float kDiscRow = 300;

} // namespace

cSpriteTestScene::cBackground::cBackground(int width, int height)
    : pattern(width, height)
{
    DrawTestPattern(pattern);
    SetPriority(-1);
}

void cSpriteTestScene::cBackground::Render(Bitmap* target)
{
    pattern.Copy(target, 0, 0, 0xFFFF, Transformation_None);
}

cSpriteTestScene::cSpriteTestScene(int sceneWidth, int height)
    : background(sceneWidth, height)
    , width(sceneWidth)
    // The game's font, as the game makes it.
    , font(kFontFile, 48, 56, 2, 20, 60, 1)
    , caption(font)
{
    Sprite* discs[] = {&disc, &tintedDisc, &rotatedDisc};
    for (Sprite* sprite : discs) {
        // The loaded handle counts a reference of its own besides the
        // sprite's; it goes once the sprite holds the strip.
        BitmapStripRef strip;
        LoadBitmapStrip(kDiscFile, strip, 1, Transformation_None);
        sprite->SetBitmap(strip);
        ReleaseBitmapStrip(strip);
        sprite->SetOrigin(48, 48);
    }
    disc.SetPosition(120, kDiscRow);
    tintedDisc.SetPosition(313, kDiscRow);
    tintedDisc.SetColor(0x07FF);
    rotatedDisc.SetPosition(506, kDiscRow);
    rotatedDisc.SetTransformation(Transformation_Rotate90);

    BitmapStripRef cels;
    LoadBitmapStrip(kSpinnerFile, cels, 1, Transformation_None);
    spinner.SetBitmap(cels);
    ReleaseBitmapStrip(cels);
    spinner.SetOrigin(32, 32);
    spinner.SetPosition(static_cast<float>(sceneWidth) / 2, 440);
    spinner.SetPriority(1);
}

cSpriteTestScene::cCaption::cCaption(cBitmapFont& captionFont)
    : font(captionFont)
{
    SetPosition(313, 190);
}

void cSpriteTestScene::cCaption::Render(Bitmap* target)
{
    const int left = static_cast<int>(GetX());
    const int top = static_cast<int>(GetY());
    font.SetLayerColor(0, 0, 0, 0, 1);
    font.DrawText(target, left + 2, top + 2, kCaption, nullptr, 1, 2, 0, 0, 0);
    font.SetLayerColor(0, 1, 1, 1, 1);
    font.DrawText(target, left, top, kCaption, nullptr, 1, 2, 0, 0, 0);
}

void cSpriteTestScene::Update(float deltaTime)
{
    float cel = spinner.GetCel() + deltaTime * kSpinnerCelsPerSecond;
    int cels = spinner.GetBitmap().GetCelCount();
    spinner.SetCel(cels > 0 ? std::fmod(cel, static_cast<float>(cels)) : 0);
    if (SpriteControllerManager::GetInstance()->GetRecordCount() == 0)
        StartMoves();
}

// The spinner crosses the screen, shakes, and comes back: three controllers
// chained by triggers, started again when the last has finished.
void cSpriteTestScene::StartMoves()
{
    SpriteControllerManager* controllers = SpriteControllerManager::GetInstance();
    float y = spinner.GetY();
    controllers->AddController(
        &spinner, new SpriteController_MoveTo(static_cast<float>(width) - 80, y, 2.0f), 0.5f, 1, 2);
    controllers->AddTriggeredController(&spinner, new SpriteController_Shake(6, 3, 12, 0.6f), 2, 3);
    controllers->AddTriggeredController(&spinner, new SpriteController_MoveTo(80, y, 2.0f), 3, 0);
}
