#include <gtest/gtest.h>

#include "app/GameStateManager.h"

namespace {

int created = 0;
int destroyed = 0;
int updates = 0;

class CountingState : public GameState {
public:
    CountingState() { ++created; }
    ~CountingState() override { ++destroyed; }
    void Update(float) override { ++updates; }
};

GameState* MakeCountingState()
{
    return new CountingState;
}

class GameStateManagerTest : public ::testing::Test {
protected:
    void SetUp() override { created = destroyed = updates = 0; }
    GameStateManager manager;
    const StringId menu{"Menu"};
};

TEST_F(GameStateManagerTest, StartsWithoutStateUnderTheNotSetName)
{
    EXPECT_EQ(manager.GetCurrentStateId(), StringId("state_not_set"));
    EXPECT_EQ(manager.GetCurrentState(), nullptr);
    EXPECT_FALSE(manager.IsFadingIn());
    EXPECT_FALSE(manager.IsFadingOut());
    EXPECT_EQ(manager.GetFadeLevel(), 0.0f);
}

TEST_F(GameStateManagerTest, ExitWithoutFadeHappensInTheNextUpdate)
{
    manager.RequestExit();
    EXPECT_FALSE(manager.HasExited());
    manager.Update(0.016f);
    EXPECT_TRUE(manager.HasExited());
}

// A one-second fade-out reaches its end, holds it for one update, and only
// then lets the exit through.
TEST_F(GameStateManagerTest, ExitWaitsForTheFadeOut)
{
    manager.RegisterState(menu, MakeCountingState);
    manager.RequestState(menu, 1.0f);
    manager.RequestExit();

    const struct {
        float step;
        bool fadingOut;
        float level;
        bool exited;
    } frames[] = {
        {0.5f, true, 0.5f, false},
        {0.5f, true, 1.0f, false}, // reached the end
        {0.5f, false, 0.0f, true}, // switched off, exit carried out
    };
    for (const auto& frame : frames) {
        manager.Update(frame.step);
        EXPECT_EQ(manager.IsFadingOut(), frame.fadingOut);
        EXPECT_FLOAT_EQ(manager.GetFadeLevel(), frame.level);
        EXPECT_EQ(manager.HasExited(), frame.exited);
    }
    EXPECT_EQ(created, 0) << "the exit comes before the requested switch";
}

TEST_F(GameStateManagerTest, SwitchHappensAfterTheFadeOutThenFadesIn)
{
    manager.RegisterState(menu, MakeCountingState);
    manager.SetFadeInLength(0.25f);
    manager.RequestState(menu, 0.1f);

    manager.Update(0.1f); // fade-out reaches its end
    EXPECT_EQ(manager.GetCurrentState(), nullptr);
    manager.Update(0.1f); // fade-out off: switch, fade-in starts, state updated
    ASSERT_NE(manager.GetCurrentState(), nullptr);
    EXPECT_EQ(manager.GetCurrentStateId(), menu);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(manager.IsFadingIn());
    EXPECT_FLOAT_EQ(manager.GetFadeLevel(), 0.0f);

    manager.Update(0.125f);
    EXPECT_FLOAT_EQ(manager.GetFadeLevel(), 0.5f);
}

TEST_F(GameStateManagerTest, UnknownStateLeavesNoneButStillFadesIn)
{
    manager.SetFadeInLength(1.0f);
    manager.RequestState(StringId("Nowhere"), 0.0f);
    manager.Update(0.016f);
    EXPECT_EQ(manager.GetCurrentState(), nullptr);
    EXPECT_TRUE(manager.IsFadingIn());
}

TEST_F(GameStateManagerTest, BothFadesAtOnceShowNoFade)
{
    manager.SetFadeInLength(1.0f);
    manager.RequestState(menu, 0.0f);
    manager.Update(0.016f); // fade-in running
    manager.RequestState(menu, 1.0f);
    manager.Update(0.016f);
    EXPECT_FALSE(manager.IsFadingIn());
    EXPECT_FALSE(manager.IsFadingOut());
    EXPECT_EQ(manager.GetFadeLevel(), 0.0f);
}

TEST_F(GameStateManagerTest, SwitchingReplacesAndExitDeletesTheState)
{
    manager.RegisterState(menu, MakeCountingState);
    manager.SwitchState(menu);
    manager.SwitchState(menu);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(destroyed, 1);

    manager.RequestExit();
    manager.Update(0.016f);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(manager.GetCurrentStateId(), StringId());
    EXPECT_EQ(updates, 0) << "no state update in the exit's update";
}

TEST_F(GameStateManagerTest, RegisteringANameAgainReplacesItsFactory)
{
    manager.RegisterState(menu, nullptr);
    manager.RegisterState(StringId("MENU"), MakeCountingState);
    manager.SwitchState(menu);
    EXPECT_NE(manager.GetCurrentState(), nullptr);
}

} // namespace
