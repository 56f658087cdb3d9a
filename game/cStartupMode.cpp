#include "game/cStartupMode.h"

#include "app/InputManager.h"
#include "assets/ResourceManager.h"
#include "game/cGame.h"
#include "game/cManualRenderSprite.h"
#include "game/cModeManager.h"
#include "render/Bitmap.h"

namespace {

constexpr int kLeftButton = 1;
constexpr float kFadeOutStart = 2.0f;
constexpr float kDuration = 3.0f;
constexpr float kFadePerSecond = 3.0f;
// A click jumps past the end.
constexpr float kClickedTime = 4.0f;

} // namespace

cStartupMode::cStartupMode(const std::string& dataFolder)
    : logoPath(dataFolder + "Texture/Orvanta.png")
{ }

cStartupMode::~cStartupMode()
{
    delete logo;
}

void cStartupMode::OnLoad()
{
    logo = new cManualRenderSprite;
    BitmapStripRef strip;
    LoadBitmapStrip(logoPath.c_str(), strip, 1, Transformation_None);
    logo->SetBitmap(strip);
    ReleaseBitmapStrip(strip);
    fade = 0;
    time = 0;
}

void cStartupMode::OnUnload()
{
    delete logo;
    logo = nullptr;
}

void cStartupMode::OnUpdate(float deltaTime)
{
    time += deltaTime;
    if (time < kFadeOutStart) {
        fade += kFadePerSecond * deltaTime;
        if (fade > 1)
            fade = 1;
    } else {
        fade -= kFadePerSecond * deltaTime;
        if (fade < 0)
            fade = 0;
    }
    if (InputManager::GetInstance()->WasKeyPressed(kLeftButton))
        time = kClickedTime;
    // Asked again every frame until the switch has happened.
    if (time > kDuration) {
        if (cGame* game = cGame::GetInstance())
            game->GetModeManager()->SetNextMode(cModeManager::kPlayMode, true);
    }
}

void cStartupMode::OnRender(Bitmap* target)
{
    const int width = logo->GetBitmap().GetCelWidth(0);
    const int height = logo->GetBitmap().GetCelHeight(0);
    logo->RenderAt((cGame::kScreenWidth - width) / 2, (cGame::kScreenHeight - height) / 2, target);
    target->Fill(0x0000, uint8_t((1.0f - fade) * 255.0f));
}
