// hello: a program on the installed Quibb engine, built as any project
// outside the engine's tree builds: a window with a picture and a line of
// text, until Escape or the window is closed.
//
//   hello DATA_FOLDER [--frames N]
//
// DATA_FOLDER holds Texture/Orvanta.png and the glyph sheet Fonts/Font.png
// (the installed game's folder will do); --frames ends it after N frames.

#include <cstdlib>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "app/BackBuffer.h"
#include "app/FrameTime.h"
#include "app/InputManager.h"
#include "assets/ResourceManager.h"
#include "platform/Platform.h"
#include "platform/PlatformMain.h"
#include "platform/PlatformSetup.h"
#include "platform/Platform_Screen.h"
#include "render/Sprite.h"
#include "render/cBitmapFont.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kKeyEscape = 27;

// A line of text, drawn each frame with the font, centred on its position.
class TextLine : public Sprite {
public:
    TextLine(cBitmapFont& textFont, const char* line)
        : font(textFont)
        , text(line)
    { }

    void Render(Bitmap* target) override
    {
        font.DrawText(target, int(GetX()), int(GetY()), text, nullptr, 1, 0, 0, 0, 0);
    }

private:
    cBitmapFont& font;
    const char* text;
};

} // namespace

int GameMain(const char* commandLine)
{
    std::istringstream words(commandLine ? commandLine : "");
    std::string folder;
    std::string word;
    long frames = 0;
    while (words >> word) {
        if (word == "--frames" && words >> word)
            frames = std::strtol(word.c_str(), nullptr, 10);
        else
            folder = word + "/";
    }

    PlatformSetup(commandLine, kWidth, kHeight);
    Application application("Hello");
    BackBuffer backBuffer(kWidth, kHeight);
    if (Platform_Screen* screen = Platform::GetPlatform_Screen())
        screen->SetFullscreen(false);
    FrameTime frameTime;
    {
        // The game's glyph sheet: cells of 48 x 56, 2 pixels between
        // letters, spaces of 20, lines 60 apart, one layer.
        cBitmapFont font((folder + "Fonts/Font.png").c_str(), 48, 56, 2, 20, 60, 1);
        Sprite picture;
        BitmapStripRef strip;
        LoadBitmapStrip((folder + "Texture/Orvanta.png").c_str(), strip, 1, Transformation_None);
        picture.SetBitmap(strip);
        // Centred below the line of text, whatever the picture's size.
        picture.SetPosition((kWidth - strip.GetCelWidth(0)) / 2, 80 + (kHeight - 80 - strip.GetCelHeight(0)) / 2);
        ReleaseBitmapStrip(strip);
        TextLine text(font, "Hello from Quibb!");
        text.SetPosition(kWidth / 2, 40);

        bool running = true;
        for (long frame = 1; running; ++frame) {
            const float deltaTime = frameTime.Update();
            application.Update(deltaTime);
            running = application.Render(deltaTime, backBuffer) &&
                !InputManager::GetInstance()->WasKeyPressed(kKeyEscape) && frame != frames;
        }
    }
    return 0;
}
