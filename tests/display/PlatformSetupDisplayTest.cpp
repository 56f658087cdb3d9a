// The bootstrap on a real X server: the services it makes, the ones the
// registry keeps, and the window they share.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformEventListener.h"
#include "platform/Platform_Input.h"
#include "platform/Platform_Input_KeyboardDevice.h"
#include "platform/Platform_Screen.h"
#include "platform/sdl/Platform_SDL_OS.h"
#include "platform/sdl/Platform_SDL_Setup.h"
#include "support/XWindowCapture.h"
#include "support/XvfbServer.h"

namespace {

class PlatformSetupDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "x11", 1);
        server = std::make_unique<XvfbServer>(XvfbServer::Options());
        if (!server->IsRunning())
            GTEST_SKIP() << "No X server for this test: " << server->GetError();
    }

    void TearDown() override
    {
        Platform::Shutdown();
        server.reset();
    }

    std::unique_ptr<XvfbServer> server;
};

// A second bootstrap makes a second set of services, which the registry
// deletes at once. Deleting them must leave SDL's video, the window and the
// services of the first at work.
TEST_F(PlatformSetupDisplayTest, ASecondBootstrapLeavesTheFirstServicesAtWork)
{
    Platform_SDL_Setup("-window -forcegdi", 150, 100);
    auto* os = static_cast<Platform_SDL_OS*>(Platform::GetPlatform_OS());
    ASSERT_NE(os, nullptr);
    ASSERT_NE(os->GetWindow(), nullptr) << SDL_GetError();
    const Uint32 windowId = SDL_GetWindowID(os->GetWindow());
    Platform_Input* input = Platform::GetPlatform_Input();
    Platform_Screen* screen = Platform::GetPlatform_Screen();

    Platform_SDL_Setup("-window", 150, 100);

    EXPECT_EQ(Platform::GetPlatform_OS(), os);
    EXPECT_EQ(Platform::GetPlatform_Input(), input);
    EXPECT_EQ(Platform::GetPlatform_Screen(), screen);
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO));
    ASSERT_EQ(SDL_GetWindowFromID(windowId), os->GetWindow()) << "the first service's window is gone";
    EXPECT_EQ(SDL_GetWindowFromID(windowId + 1), nullptr) << "the deleted service's window stays";

    std::vector<uint16_t> picture(150 * 100, 0xF800);
    screen->Present(picture.data(), 150, 100, 0xFFFF, 0x0000);
    os->OsYield();
    XWindowCapture shown;
    ASSERT_TRUE(shown.Capture(os->GetWindow()));
    ASSERT_EQ(shown.width, 150);
    EXPECT_EQ(shown.At(75, 50), 0xFF0000u);
}

// The services register as listeners as the bootstrap makes them, so the
// OS service sees every event first. With only n places left in the list,
// the first n services made get one: each reacts to its own event or not.
// The sound service, made third, takes the second place (it has no event).
TEST_F(PlatformSetupDisplayTest, ServicesAreMadeInTheOrderOsSoundInputScreen)
{
    struct Filler : PlatformEventListener { };
    const struct {
        int freePlaces;
        bool os;
        bool input;
        bool screen;
    } cases[] = {
        {1, true, false, false}, {2, true, false, false}, {3, true, true, false}, {4, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.freePlaces);
        std::vector<Filler> fillers(63 - c.freePlaces);
        for (Filler& filler : fillers)
            Platform::RegisterEventListener(&filler);
        Platform_SDL_Setup("-window", 626, 596);
        Platform_Input_KeyboardDevice* keyboard = Platform::GetPlatform_Input()->GetKeyboardDevice();

        Platform::SendEvent("SetCursor", nullptr);
        PlatformEvent_Char typed = {'a', 'A'};
        Platform::SendEvent("OnWmChar", &typed);
        PlatformEvent_Size size = {700, 650};
        Platform::SendEvent("OnWmSize", &size);
        EXPECT_EQ(SDL_ShowCursor(SDL_QUERY) == SDL_DISABLE, c.os) << "the OS service hides the cursor";
        EXPECT_EQ(keyboard->GetCharacterCount() == 1, c.input) << "the keyboard keeps the character";
        EXPECT_EQ(Platform::GetPlatform_Screen()->GetWidth() == 700, c.screen) << "the screen takes the size";

        for (Filler& filler : fillers)
            Platform::UnregisterEventListener(&filler);
        Platform::Shutdown();
    }
}

} // namespace
