#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformEventListener.h"
#include "platform/Platform_3D.h"
#include "platform/Platform_Sound.h"
#include "platform/posix/Platform_Posix_FileSystem.h"
#include "platform/posix/Platform_Posix_Network.h"
#include "platform/posix/Platform_Posix_Time.h"
#include "platform/sdl/Platform_SDL_3D.h"
#include "platform/sdl/Platform_SDL_Input.h"
#include "platform/sdl/Platform_SDL_Sound.h"
#include "support/RecordingOS.h"
#include "support/ScriptedScreen.h"

namespace {

using Log = std::vector<std::string>;

// How many services the registry holds.
int ServiceCount()
{
    const void* slots[] = {Platform::GetPlatform_OS(),
                           Platform::GetPlatform_Time(),
                           Platform::GetPlatform_Sound(),
                           Platform::GetPlatform_Input(),
                           Platform::GetPlatform_Screen(),
                           Platform::GetPlatform_FileSystem(),
                           Platform::GetPlatform_Network(),
                           Platform::GetPlatform_3D()};
    return static_cast<int>(
        std::count_if(std::begin(slots), std::end(slots), [](const void* s) { return s; }));
}

// A service that writes its name into a shared log when it is deleted, with
// the number of services the registry still holds at that moment.
template <class Service>
class Logged : public Service {
public:
    template <class... Arguments>
    Logged(Log& log, std::string name, Arguments&&... arguments)
        : Service(std::forward<Arguments>(arguments)...)
        , log_(log)
        , name_(std::move(name))
    { }
    ~Logged() override { log_.push_back(name_ + " " + std::to_string(ServiceCount())); }

private:
    Log& log_;
    std::string name_;
};

class NamedListener : public PlatformEventListener {
public:
    NamedListener(std::vector<std::string>& log, std::string name)
        : log_(log)
        , name_(std::move(name))
    { }
    void OnOsYield() override { log_.push_back(name_ + ".yield"); }
    void OnEvent(const char* eventName, void*) override { log_.push_back(name_ + "." + eventName); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class PlatformRegistryTest : public ::testing::Test {
protected:
    void TearDown() override { Platform::Shutdown(); }
    Log log;
};

TEST_F(PlatformRegistryTest, FirstServiceStaysAndLaterOneIsDeleted)
{
    auto* first = new Logged<Platform_Posix_Time>(log, "first");
    Platform::SetPlatform_Time(first);
    Platform::SetPlatform_Time(new Logged<Platform_Posix_Time>(log, "second"));
    Platform::SetPlatform_Time(nullptr);

    EXPECT_EQ(Platform::GetPlatform_Time(), first);
    EXPECT_EQ(log, Log{"second 1"});

    Platform::Shutdown();
    EXPECT_EQ(Platform::GetPlatform_Time(), nullptr);
    EXPECT_EQ(log, (Log{"second 1", "first 1"}));
    Platform::Shutdown(); // empty slots: nothing more is deleted
    EXPECT_EQ(log.size(), 2u);
}

// Each service is deleted while the ones after it in the order still exist
// (the OS service, last, can report for all of them), and its slot is
// emptied before the next one goes.
TEST_F(PlatformRegistryTest, ShutdownDeletesTheServicesInItsOrder)
{
    Platform::SetPlatform_3D(new Logged<Platform_SDL_3D>(log, "3-D", nullptr, 626, 596));
    Platform::SetPlatform_Network(new Logged<Platform_Posix_Network>(log, "network"));
    Platform::SetPlatform_FileSystem(new Logged<Platform_Posix_FileSystem>(log, "file system"));
    Platform::SetPlatform_Screen(new Logged<ScriptedScreen>(log, "screen", 626, 596));
    Platform::SetPlatform_Input(new Logged<Platform_SDL_Input>(log, "input", nullptr));
    Platform::SetPlatform_Sound(new Logged<Platform_SDL_Sound>(log, "sound", nullptr));
    Platform::SetPlatform_Time(new Logged<Platform_Posix_Time>(log, "time"));
    Platform::SetPlatform_OS(new Logged<RecordingOS>(log, "OS"));
    ASSERT_EQ(ServiceCount(), 8);

    Platform::Shutdown();
    EXPECT_EQ(
        log,
        (Log{"time 8", "input 7", "file system 6", "network 5", "sound 4", "screen 3", "3-D 2", "OS 1"}));
    EXPECT_EQ(ServiceCount(), 0);
}

TEST_F(PlatformRegistryTest, ListenersAreVisitedInOrderAndRemovalMovesTheLast)
{
    NamedListener a(log, "a"), b(log, "b"), c(log, "c");
    Platform::RegisterEventListener(&a);
    Platform::RegisterEventListener(&b);
    Platform::RegisterEventListener(&c);
    Platform::SendEvent("Ping", nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Ping", "b.Ping", "c.Ping"}));

    log.clear();
    Platform::UnregisterEventListener(&a);
    Platform::SendOsYield();
    EXPECT_EQ(log, (std::vector<std::string>{"c.yield", "b.yield"}));

    Platform::UnregisterEventListener(&b);
    Platform::UnregisterEventListener(&c);
}

TEST_F(PlatformRegistryTest, ListHoldsAtMostSixtyThreeListeners)
{
    std::vector<NamedListener> many;
    many.reserve(64);
    for (int i = 0; i < 64; ++i)
        many.emplace_back(log, std::to_string(i));
    for (auto& listener : many)
        Platform::RegisterEventListener(&listener);

    Platform::SendOsYield();
    ASSERT_EQ(log.size(), 63u);
    EXPECT_EQ(log.back(), "62.yield");

    for (auto& listener : many)
        Platform::UnregisterEventListener(&listener);
    log.clear();
    Platform::SendOsYield();
    EXPECT_TRUE(log.empty());
}

TEST_F(PlatformRegistryTest, OnlyTheFirstOfDuplicateRegistrationsIsRemoved)
{
    NamedListener a(log, "a");
    Platform::RegisterEventListener(&a);
    Platform::RegisterEventListener(&a);
    Platform::UnregisterEventListener(&a);
    Platform::SendOsYield();
    EXPECT_EQ(log, std::vector<std::string>{"a.yield"});
    Platform::UnregisterEventListener(&a);
}

// Removing itself during a send shortens the walk: the listener moved into
// the freed place is skipped in that send.
TEST_F(PlatformRegistryTest, ListenerRemovedDuringSendShortensTheWalk)
{
    struct SelfRemoving : PlatformEventListener {
        std::vector<std::string>* log;
        void OnOsYield() override
        {
            log->push_back("self");
            Platform::UnregisterEventListener(this);
        }
    } self;
    self.log = &log;
    NamedListener b(log, "b"), c(log, "c");
    Platform::RegisterEventListener(&self);
    Platform::RegisterEventListener(&b);
    Platform::RegisterEventListener(&c);

    Platform::SendOsYield();
    EXPECT_EQ(log, (std::vector<std::string>{"self", "b.yield"}));

    Platform::UnregisterEventListener(&b);
    Platform::UnregisterEventListener(&c);
}

} // namespace
