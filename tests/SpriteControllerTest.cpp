#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/ControlledSprite.h"
#include "app/SpriteController.h"
#include "app/SpriteController_MoveTo.h"
#include "app/SpriteController_Shake.h"
#include "tests/support/SpriteScene.h"

namespace {

// Adds a fixed velocity and offset in each update and finishes after a
// number of updates; notes its calls, with the frame they came in.
class ScriptedController : public SpriteController {
public:
    ScriptedController(std::vector<std::string>& callLog, const char* controllerName, int updates)
        : log(callLog)
        , name(controllerName)
        , updatesLeft(updates)
    { }
    ~ScriptedController() override { log.push_back(name + " deleted"); }

    void Start(ControlledSprite&, Sprite&) override
    {
        log.push_back(name + " start @" + std::to_string(frame));
    }

    void Update(ControlledSprite& record, Sprite&, float) override
    {
        log.push_back(name + " update @" + std::to_string(frame));
        record.velocityX += velocityX;
        record.offsetX += offsetX;
        if (--updatesLeft <= 0) {
            Finish();
        }
    }

    static int frame;
    float velocityX = 0;
    float offsetX = 0;

private:
    std::vector<std::string>& log;
    std::string name;
    int updatesLeft;
};

int ScriptedController::frame = 0;

class SpriteControllerTest : public SpriteScene {
protected:
    void SetUp() override
    {
        SpriteScene::SetUp();
        ScriptedController::frame = 0;
    }

    // One frame of the controllers, counted for the log.
    void Frame(float step)
    {
        ++ScriptedController::frame;
        controllers->Update(step);
    }

    ScriptedController* Scripted(const char* name, int updates)
    {
        return new ScriptedController(log, name, updates);
    }

    std::vector<std::string> log;
};

TEST_F(SpriteControllerTest, ADelayedControllerStartsWhenTheDelayRunsOutAndUpdatesFromTheNextFrame)
{
    Sprite sprite;
    controllers->AddController(&sprite, Scripted("late", 1), 0.5f, 0, 0);
    controllers->AddController(&sprite, Scripted("now", 2), 0.0f, 0, 0);
    for (int i = 0; i < 4; ++i) {
        Frame(0.25f);
    }
    EXPECT_EQ(log,
              (std::vector<std::string>{"now start @0", // no delay: started when added
                                        "now update @1",
                                        "late start @2",
                                        "now update @2",
                                        "now deleted",
                                        "late update @3",
                                        "late deleted"}));
    EXPECT_EQ(controllers->GetRecordCount(), 0);
}

TEST_F(SpriteControllerTest, AnOffsetLastsOneFrameAndAVelocityMovesForGood)
{
    const struct {
        const char* what;
        float velocityX, offsetX;
        std::vector<float> positions; // after each 0.1-second frame
    } cases[] = {
        // Three updates of offset 5, then the sprite is back at its base:
        // the record outlives its last controller by the one update that
        // takes the offset back.
        {"offset", 0, 5, {15, 15, 15, 10}},
        // Three updates of 100 pixels per second: 10 pixels each, kept.
        {"velocity", 100, 0, {20, 30, 40, 40}},
        {"both", 100, 5, {25, 35, 45, 40}},
    };
    for (const auto& c : cases) {
        Sprite sprite;
        sprite.SetPosition(10, 7);
        ScriptedController* controller = Scripted(c.what, 3);
        controller->velocityX = c.velocityX;
        controller->offsetX = c.offsetX;
        controllers->AddController(&sprite, controller, 0, 0, 0);
        for (float expected : c.positions) {
            Frame(0.1f);
            EXPECT_FLOAT_EQ(sprite.GetX(), expected) << c.what << " frame " << ScriptedController::frame;
            EXPECT_EQ(sprite.GetY(), 7.0f);
        }
        EXPECT_EQ(controllers->GetRecordCount(), 0);
    }
}

TEST_F(SpriteControllerTest, AFinishedControllerStartsTheWaitingOnesItsTriggerNames)
{
    Sprite sprite;
    controllers->AddController(&sprite, Scripted("first", 1), 0, 1, 2);
    controllers->AddTriggeredController(&sprite, Scripted("second", 1), 2, 3);
    controllers->AddTriggeredController(&sprite, Scripted("third", 1), 3, 0);
    controllers->AddTriggeredController(&sprite, Scripted("never", 1), 9, 0);
    log.clear();
    for (int i = 0; i < 4; ++i) {
        Frame(0.1f);
    }
    EXPECT_EQ(log,
              (std::vector<std::string>{"first update @1",
                                        "second start @1",
                                        "first deleted",
                                        "second update @2",
                                        "third start @2",
                                        "second deleted",
                                        "third update @3",
                                        "third deleted"}));
    // The one no trigger names keeps the record until the sprite goes.
    EXPECT_EQ(controllers->GetRecordCount(), 1);
}

// Controllers started by another's first update, as an effect that sets off
// a second one on itself and one on another sprite would: each gets its
// Start at once and its first update in the next frame, like any other.
TEST_F(SpriteControllerTest, AControllerAddedDuringAnUpdateRunsFromTheNextFrame)
{
    Sprite first;
    Sprite second;
    class Spawning : public ScriptedController {
    public:
        using ScriptedController::ScriptedController;
        void Update(ControlledSprite& record, Sprite& sprite, float step) override
        {
            ScriptedController::Update(record, sprite, step);
            for (const auto& [target, controller] : spawns) {
                SpriteControllerManager::GetInstance()->AddController(target, controller, 0, 0, 0);
            }
            spawns.clear();
        }
        std::vector<std::pair<Sprite*, SpriteController*>> spawns;
    };
    Spawning* spawning = new Spawning(log, "spawning", 1);
    spawning->spawns = {{&first, Scripted("same sprite", 1)}, {&second, Scripted("other sprite", 1)}};
    controllers->AddController(&first, spawning, 0, 0, 0);
    log.clear();
    for (int i = 0; i < 3; ++i) {
        Frame(0.1f);
    }
    EXPECT_EQ(log,
              (std::vector<std::string>{"spawning update @1",
                                        "same sprite start @1",
                                        "other sprite start @1",
                                        "spawning deleted",
                                        "same sprite update @2",
                                        "same sprite deleted",
                                        "other sprite update @2",
                                        "other sprite deleted"}));
    EXPECT_EQ(controllers->GetRecordCount(), 0);
}

TEST_F(SpriteControllerTest, DestroyingASpriteDeletesItsRecordAndControllers)
{
    {
        Sprite sprite;
        controllers->AddController(&sprite, Scripted("running", 5), 0, 0, 0);
        controllers->AddTriggeredController(&sprite, Scripted("waiting", 1), 4, 0);
        Frame(0.1f);
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string>{"running deleted", "waiting deleted"}));
    EXPECT_EQ(controllers->GetRecordCount(), 0);
}

TEST_F(SpriteControllerTest, ANullSpriteTakesNoController)
{
    controllers->AddController(nullptr, Scripted("orphan", 1), 0, 0, 0);
    EXPECT_EQ(log, std::vector<std::string>{"orphan deleted"});
    EXPECT_EQ(controllers->GetRecordCount(), 0);
}

TEST_F(SpriteControllerTest, MoveToArrivesOnThePointWhateverTheFrameLengths)
{
    const struct {
        float step;
        std::vector<float> xs;
    } cases[] = {
        {0.25f, {25, 50, 75, 100}},
        {0.3f, {30, 60, 90, 100}},
        {2.0f, {100}},
    };
    for (const auto& c : cases) {
        Sprite sprite;
        controllers->AddController(&sprite, new SpriteController_MoveTo(100, 50, 1.0f), 0, 0, 0);
        for (float x : c.xs) {
            Frame(c.step);
            EXPECT_NEAR(sprite.GetX(), x, 1e-3) << "step " << c.step;
            EXPECT_NEAR(sprite.GetY(), x / 2, 1e-3) << "step " << c.step;
        }
        EXPECT_EQ(controllers->GetRecordCount(), 0) << "step " << c.step;
    }
}

TEST_F(SpriteControllerTest, AShakeStaysWithinItsAmplitudeAndEndsWhereItBegan)
{
    Sprite sprite;
    sprite.SetPosition(30, 40);
    controllers->AddController(&sprite, new SpriteController_Shake(4, 2, 5, 0.5f), 0, 0, 0);
    float widest = 0;
    for (int i = 0; i < 40 && controllers->GetRecordCount() > 0; ++i) {
        Frame(1.0f / 60);
        const float dx = sprite.GetX() - 30;
        const float dy = sprite.GetY() - 40;
        EXPECT_LE(std::fabs(dx), 4.0f);
        EXPECT_NEAR(dy * 2, dx, 1e-4);
        widest = std::fmax(widest, std::fabs(dx));
    }
    EXPECT_GT(widest, 2.0f);
    EXPECT_EQ(controllers->GetRecordCount(), 0);
    EXPECT_EQ(sprite.GetX(), 30.0f);
    EXPECT_EQ(sprite.GetY(), 40.0f);
}

// The two controllers an engine user chains: a move, then a shake on arrival.
TEST_F(SpriteControllerTest, AMoveChainedToAShakeShakesAtTheDestination)
{
    Sprite sprite;
    controllers->AddController(&sprite, new SpriteController_MoveTo(60, 0, 0.5f), 0.25f, 1, 2);
    controllers->AddTriggeredController(&sprite, new SpriteController_Shake(3, 0, 7, 0.25f), 2, 0);
    std::vector<float> xs;
    while (controllers->GetRecordCount() > 0 && xs.size() < 100) {
        Frame(0.05f);
        xs.push_back(sprite.GetX());
    }
    // 0.25 s of delay, 0.5 s of moving, 0.25 s of shaking.
    EXPECT_NEAR(double(xs.size()), 20, 2);
    size_t arrival = 0;
    while (arrival < xs.size() && std::fabs(xs[arrival] - 60) > 1e-3f) {
        ++arrival;
    }
    ASSERT_LT(arrival, xs.size());
    EXPECT_NEAR(xs[arrival - 1], 54.0f, 1e-3);
    float widest = 0;
    for (size_t i = arrival; i < xs.size(); ++i) {
        EXPECT_LE(std::fabs(xs[i] - 60), 3.0f);
        widest = std::fmax(widest, std::fabs(xs[i] - 60));
    }
    EXPECT_GT(widest, 1.0f);
    EXPECT_NEAR(sprite.GetX(), 60.0f, 1e-3);
}

} // namespace
