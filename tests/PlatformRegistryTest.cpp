#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/PlatformEventListener.h"
#include "platform/Platform_Time.h"

namespace {

// Records its own destruction into a shared log.
class LoggingTime : public Platform_Time {
public:
    LoggingTime(std::vector<std::string>& log, std::string name)
        : log_(log)
        , name_(std::move(name))
    { }
    ~LoggingTime() override { log_.push_back(name_); }
    float GetTime() override { return 0; }
    DateTime GetDateTime(bool) override { return {}; }

private:
    std::vector<std::string>& log_;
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
    std::vector<std::string> log;
};

TEST_F(PlatformRegistryTest, FirstServiceStaysAndLaterOneIsDeleted)
{
    auto* first = new LoggingTime(log, "first");
    Platform::SetPlatform_Time(first);
    Platform::SetPlatform_Time(new LoggingTime(log, "second"));
    Platform::SetPlatform_Time(nullptr);

    EXPECT_EQ(Platform::GetPlatform_Time(), first);
    EXPECT_EQ(log, std::vector<std::string>{"second"});

    Platform::Shutdown();
    EXPECT_EQ(Platform::GetPlatform_Time(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
    Platform::Shutdown(); // empty slots: nothing more is deleted
    EXPECT_EQ(log.size(), 2u);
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
