#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/InputManager.h"
#include "platform/Platform_Input.h"
#include "platform/Platform_Input_KeyboardDevice.h"
#include "platform/Platform_Input_MouseDevice.h"
#include "render/SpriteEventListener.h"
#include "render/SpriteManager.h"
#include "tests/support/PlaneBitmap.h"
#include "tests/support/SpriteScene.h"

namespace {

// Notes its name in a shared log when it is drawn.
class LoggingSprite : public Sprite {
public:
    LoggingSprite(std::vector<std::string>& drawLog, const char* spriteName)
        : log(drawLog)
        , name(spriteName)
    { }
    void Render(Bitmap*) override { log.push_back(name); }

private:
    std::vector<std::string>& log;
    std::string name;
};

using SpriteTest = SpriteScene;

TEST_F(SpriteTest, AManagerDrawsByPriorityAndEqualsInTheirOrderOfComing)
{
    std::vector<std::string> log;
    LoggingSprite a(log, "a");
    LoggingSprite b(log, "b");
    LoggingSprite c(log, "c");
    a.SetPriority(1);
    b.SetPriority(0);
    c.SetPriority(1);
    spriteSystem->Render(&target);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "c"}));

    // The same priority again moves nothing; a changed one moves the sprite
    // behind all of its new equals.
    log.clear();
    a.SetPriority(1);
    b.SetPriority(1);
    spriteSystem->Render(&target);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "b"}));
}

TEST_F(SpriteTest, ManagersAreDrawnFromTheHighestPriorityDown)
{
    std::vector<std::string> log;
    LoggingSprite under(log, "default");
    SpriteManager* front = new SpriteManager;
    front->SetPriority(-1);
    spriteSystem->AddSpriteManager(front);
    SpriteManager* back = new SpriteManager;
    back->SetPriority(1);
    spriteSystem->AddSpriteManager(back);
    LoggingSprite inFront(log, "front");
    inFront.SetSpriteManager(front);
    LoggingSprite atBack(log, "back");
    atBack.SetSpriteManager(back);

    spriteSystem->Render(&target);
    EXPECT_EQ(log, (std::vector<std::string>{"back", "default", "front"}));

    // A manager's change of priority re-sorts it in the system.
    log.clear();
    back->SetPriority(-2);
    spriteSystem->Render(&target);
    EXPECT_EQ(log, (std::vector<std::string>{"default", "front", "back"}));
}

TEST_F(SpriteTest, ASpriteJoinsTheDefaultManagerAndMovesBetweenManagers)
{
    Sprite sprite;
    SpriteManager* first = spriteSystem->GetDefaultSpriteManager();
    EXPECT_EQ(sprite.GetSpriteManager(), first);
    EXPECT_EQ(first->GetSpriteCount(), 1);

    SpriteManager* other = new SpriteManager;
    spriteSystem->AddSpriteManager(other);
    EXPECT_EQ(spriteSystem->GetDefaultSpriteManager(), first);
    sprite.SetSpriteManager(other);
    EXPECT_EQ(first->GetSpriteCount(), 0);
    EXPECT_EQ(other->GetSpriteCount(), 1);
    sprite.SetSpriteManager(nullptr);
    EXPECT_EQ(other->GetSpriteCount(), 0);
}

// Position minus origin, truncated toward zero.
TEST_F(SpriteTest, ThePlaceDrawnIsTruncatedTowardZero)
{
    const struct {
        float x, y, originX, originY;
        int column, row;
    } cases[] = {
        {10.7f, 5.0f, 0.5f, 0.0f, 10, 5},
        {-0.7f, 3.9f, 0.0f, 0.0f, 0, 3},
        {20.0f, 20.0f, 4.5f, 2.5f, 15, 17},
        {2.0f, 2.0f, 3.5f, 0.0f, -1, 2}, // one column off the target
    };
    for (const auto& c : cases) {
        target.Clear();
        Sprite sprite;
        Give(sprite, {Solid(3, 1, 0xFFFF)});
        sprite.SetPosition(c.x, c.y);
        sprite.SetOrigin(c.originX, c.originY);
        spriteSystem->Render(&target);
        int x = 0;
        int y = 0;
        FirstDrawn(x, y);
        EXPECT_EQ(x, c.column < 0 ? 0 : c.column) << c.x << ", " << c.y;
        EXPECT_EQ(y, c.row) << c.x << ", " << c.y;
        // Three pixels wide: the first column's place shows where it started.
        EXPECT_EQ(At(c.column + 2, c.row), 0xFFFF);
        EXPECT_EQ(At(c.column + 3, c.row), 0);
    }
}

TEST_F(SpriteTest, CelsWrapAroundTheFrames)
{
    const struct {
        float cel;
        uint16_t color;
    } cases[] = {
        {0.0f, 1},
        {3.0f, 4},
        {4.0f, 1},
        {5.9f, 2},
        {-1.0f, 4},
        {-4.0f, 1},
        {-5.0f, 4},
        {-0.9f, 1},
    };
    Sprite sprite;
    Give(sprite, {Solid(1, 1, 1), Solid(1, 1, 2), Solid(1, 1, 3), Solid(1, 1, 4)});
    for (const auto& c : cases) {
        sprite.SetCel(c.cel);
        spriteSystem->Render(&target);
        EXPECT_EQ(At(0, 0), c.color) << "cel " << c.cel;
    }
}

TEST_F(SpriteTest, TheManagerOffsetMovesTheDrawingOnly)
{
    Sprite sprite;
    Give(sprite, {Solid(1, 1, 0x1234)});
    sprite.SetPosition(10, 10);
    spriteSystem->GetDefaultSpriteManager()->SetPosition(30, 20);
    spriteSystem->Render(&target);
    EXPECT_EQ(At(40, 30), 0x1234);
    EXPECT_EQ(sprite.GetX(), 10.0f);
    EXPECT_EQ(sprite.GetY(), 10.0f);
}

TEST_F(SpriteTest, TintAlphaAndTransformationReachTheDrawing)
{
    Sprite sprite;
    Bitmap* frame = Solid(2, 1, 0xFFFF);
    frame->SetPixelColor(1, 0, 0x001F, Transformation_None);
    Give(sprite, {frame});
    sprite.SetTransformation(Transformation_MirrorX);
    spriteSystem->Render(&target);
    EXPECT_EQ(At(0, 0), 0x001F);
    EXPECT_EQ(At(1, 0), 0xFFFF);

    target.Clear();
    sprite.SetTransformation(Transformation_None);
    // A red tint keeps only red, divided by 32: 31 * 31 >> 5 is 30.
    sprite.SetColor(0xF800);
    spriteSystem->Render(&target);
    EXPECT_EQ(At(0, 0), 0xF000);
    EXPECT_EQ(At(1, 0), 0);

    target.Clear();
    sprite.SetColor(0xFFFF);
    sprite.SetAlpha(0);
    spriteSystem->Render(&target);
    EXPECT_EQ(At(0, 0), 0);
}

TEST_F(SpriteTest, AnInvisibleSpriteIsNotDrawnButStillPicked)
{
    Sprite sprite;
    Give(sprite, {Solid(4, 4, 0xFFFF)});
    sprite.SetVisible(false);
    spriteSystem->Render(&target);
    EXPECT_EQ(At(0, 0), 0);
    EXPECT_TRUE(sprite.Pick(0, 0));
}

TEST_F(SpriteTest, PickingNeedsAlphaAbove128)
{
    PlaneBitmap* frame = new PlaneBitmap(4, 1, true, true);
    frame->alphas = {128, 129, 0, 255};
    Sprite sprite;
    Give(sprite, {frame});
    sprite.SetPosition(10.5f, 20);
    sprite.SetOrigin(0.25f, 0); // left edge at truncate(10.25) = 10
    const struct {
        int x, y;
        bool hit;
    } cases[] = {
        {10, 20, false},
        {11, 20, true},
        {12, 20, false},
        {13, 20, true},
        {9, 20, false},
        {14, 20, false},
        {13, 21, false},
        {INT32_MIN, INT32_MAX, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sprite.Pick(c.x, c.y), c.hit) << c.x << ", " << c.y;
    }
}

TEST_F(SpriteTest, AnOpaqueFrameIsHitEverywhereInsideAndAnEmptyStripNowhere)
{
    Sprite sprite;
    EXPECT_FALSE(sprite.Pick(0, 0));
    Give(sprite, {Solid(3, 2, 0)});
    EXPECT_TRUE(sprite.Pick(0, 0));
    EXPECT_TRUE(sprite.Pick(2, 1));
    EXPECT_FALSE(sprite.Pick(3, 1));
    EXPECT_FALSE(sprite.Pick(-1, 0));
}

TEST_F(SpriteTest, ASpriteWithoutFramesDrawsNothing)
{
    Sprite sprite;
    spriteSystem->Render(&target);
    Give(sprite, {});
    spriteSystem->Render(&target);
    int x = 0;
    int y = 0;
    FirstDrawn(x, y);
    EXPECT_EQ(x, -1);
}

TEST_F(SpriteTest, TheStripIsReleasedWithTheSprite)
{
    BitmapStripRef shared;
    {
        Sprite sprite;
        Give(sprite, {Solid(1, 1, 1)});
        AssignBitmapStrip(shared, sprite.GetBitmap());
        EXPECT_EQ(resources->GetRefCount(shared.GetStrip()), 2);
    }
    EXPECT_EQ(resources->GetRefCount(shared.GetStrip()), 1);
    ReleaseBitmapStrip(shared);
}

TEST(SpriteWithoutSystemTest, ASpriteMadeBeforeTheSystemIsNeverDrawn)
{
    Platform::SetPlatform_OS(new RecordingOS);
    Sprite early;
    EXPECT_EQ(early.GetSpriteManager(), nullptr);
    {
        SpriteSystem system;
        ResourceManager resources;
        Bitmap_16bit target(4, 4);
        target.Clear();
        SpriteScene::Give(early, {SpriteScene::Solid(1, 1, 0xFFFF)});
        system.Render(&target);
        EXPECT_EQ(target.GetPixelColor(0, 0, Transformation_None), 0);
        ReleaseBitmapStrip(early.GetBitmap());
    }
    Platform::Shutdown();
}

// The system goes first: its managers leave the sprite, which must not
// reach back into them when it goes.
TEST(SpriteWithoutSystemTest, ASpriteOutlivingTheSystemIsLeftWithoutAManager)
{
    Platform::SetPlatform_OS(new RecordingOS);
    auto system = std::make_unique<SpriteSystem>();
    auto sprite = std::make_unique<Sprite>();
    system.reset();
    EXPECT_EQ(sprite->GetSpriteManager(), nullptr);
    sprite.reset();
    Platform::Shutdown();
}

// Clicks: each sprite takes the mouse inside its box and names an event.
class ClickSprite : public Sprite {
public:
    ClickSprite(std::vector<std::string>& callLog, const char* spriteName, int left, int top, int right,
                int bottom)
        : log(callLog)
        , name(spriteName)
        , x1(left)
        , y1(top)
        , x2(right)
        , y2(bottom)
    { }

    bool OnMouse(int mouseX, int mouseY, bool buttonDown, StringId& eventId, int32_t& parameter) override
    {
        log.push_back(name + "@" + std::to_string(mouseX) + "," + std::to_string(mouseY) +
                      (buttonDown ? " down" : ""));
        if (mouseX < x1 || mouseX > x2 || mouseY < y1 || mouseY > y2) {
            return false;
        }
        eventId = event;
        parameter = eventParameter;
        return true;
    }

    StringId event;
    int32_t eventParameter = 0;

private:
    std::vector<std::string>& log;
    std::string name;
    int x1, y1, x2, y2;
};

class RecordingListener : public SpriteEventListener {
public:
    void OnSpriteEvent(StringId eventId, int32_t parameter) override
    {
        heard.push_back(std::string(eventId.GetString()) + " " + std::to_string(parameter));
    }
    std::vector<std::string> heard;
};

TEST_F(SpriteTest, AReleasedClickGoesToTheTopmostSpriteThatTakesItWithAnEvent)
{
    std::vector<std::string> log;
    ClickSprite bottom(log, "bottom", 0, 0, 50, 50);
    bottom.event = StringId("Bottom");
    ClickSprite silent(log, "silent", 0, 0, 50, 50); // takes it, names no event
    silent.SetPriority(1);
    ClickSprite top(log, "top", 40, 40, 50, 50);
    top.event = StringId("Top");
    top.SetPriority(2);
    RecordingListener listener;
    spriteSystem->AddListener(&listener);
    SpriteManager* manager = spriteSystem->GetDefaultSpriteManager();
    manager->SetPosition(5, 10);

    const struct {
        float mouseX, mouseY;
        bool down, released;
        std::vector<std::string> calls;
        std::vector<std::string> heard;
    } cases[] = {
        // The top sprite misses; the silent one takes it without an event,
        // which does not end the walk; the bottom one sends.
        {15.9f, 20.5f, false, true, {"top@10,10", "silent@10,10", "bottom@10,10"}, {"Bottom 0"}},
        // Held down, nothing is sent, and every sprite is asked.
        {50, 55, true, false, {"top@45,45 down", "silent@45,45 down", "bottom@45,45 down"}, {}},
        // Released over the top sprite: it sends and the walk ends.
        {50, 55, false, true, {"top@45,45"}, {"Top 0"}},
    };
    for (const auto& c : cases) {
        log.clear();
        listener.heard.clear();
        manager->RouteMouse(c.mouseX, c.mouseY, c.down, c.released);
        EXPECT_EQ(log, c.calls) << c.mouseX << ", " << c.mouseY;
        EXPECT_EQ(listener.heard, c.heard) << c.mouseX << ", " << c.mouseY;
    }
    spriteSystem->RemoveListener(&listener);
}

// A registered manager's clicks go to the system's listeners; a manager of
// its own (not in the system) tells its own listeners.
TEST_F(SpriteTest, ClickEventsGoToTheSystemListenersOrToAnUnregisteredManagersOwn)
{
    std::vector<std::string> log;
    RecordingListener systemListener;
    RecordingListener managerListener;
    spriteSystem->AddListener(&systemListener);

    SpriteManager* registered = spriteSystem->GetDefaultSpriteManager();
    registered->AddListener(&managerListener);
    ClickSprite button(log, "button", 0, 0, 9, 9);
    button.event = StringId("Press");
    button.eventParameter = 7;
    registered->RouteMouse(1, 1, false, true);
    EXPECT_EQ(systemListener.heard, std::vector<std::string>{"Press 7"});
    EXPECT_TRUE(managerListener.heard.empty());

    systemListener.heard.clear();
    SpriteManager own;
    own.AddListener(&managerListener);
    button.SetSpriteManager(&own);
    own.RouteMouse(1, 1, false, true);
    EXPECT_TRUE(systemListener.heard.empty());
    EXPECT_EQ(managerListener.heard, std::vector<std::string>{"Press 7"});
    button.SetSpriteManager(nullptr);

    own.RemoveListener(&managerListener);
    registered->RemoveListener(&managerListener);
    spriteSystem->RemoveListener(&systemListener);
    EXPECT_EQ(spriteSystem->GetListenerCount(), 0);
}

// The mouse of a frame as the input service reports it: the cursor, and the
// left button as key 1.
class ScriptedMouseInput : public Platform_Input, Platform_Input_KeyboardDevice, Platform_Input_MouseDevice {
public:
    float x = 0;
    float y = 0;
    bool leftDown = false;

    Platform_Input_KeyboardDevice* GetKeyboardDevice() override { return this; }
    Platform_Input_MouseDevice* GetMouseDevice() override { return this; }
    int CreateCursor(int, int, int, int, const uint16_t*, const uint8_t*) override { return 0; }
    void SetCursor(int) override { }
    void SetDefaultCursor() override { }
    bool IsKeyDown(int keyCode) override { return keyCode == 1 && leftDown; }
    bool IsCharDown(int) override { return false; }
    void ClearCharacters() override { }
    int GetCharacterCount() override { return 0; }
    unsigned char GetCharacter(int) override { return 0; }
    void GetPosition(float* outX, float* outY) override
    {
        *outX = x;
        *outY = y;
    }
    bool IsLeftButtonDown() override { return leftDown; }
    bool IsRightButtonDown() override { return false; }
};

// The frame's order: input, then the sprite system's update. The click is
// sent in the frame the button comes up, to the sprite under the cursor.
TEST_F(SpriteTest, TheSystemsUpdateRoutesTheInputManagersClick)
{
    ScriptedMouseInput* mouse = new ScriptedMouseInput;
    Platform::SetPlatform_Input(mouse);
    InputManager input;
    std::vector<std::string> log;
    ClickSprite button(log, "button", 10, 10, 19, 19);
    button.event = StringId("Press");
    RecordingListener listener;
    spriteSystem->AddListener(&listener);

    const struct {
        float x, y;
        bool down;
        std::vector<std::string> heard;
    } frames[] = {
        {12, 12, false, {}},
        {12, 12, true, {}},
        {14.5f, 13, true, {}},
        {14.5f, 13, false, {"Press 0"}}, // released over the button
        {14.5f, 13, false, {}},
        {30, 30, true, {}},
        {30, 30, false, {}}, // released beside it
    };
    for (const auto& f : frames) {
        mouse->x = f.x;
        mouse->y = f.y;
        mouse->leftDown = f.down;
        input.Update();
        spriteSystem->Update(1.0f / 60);
        EXPECT_EQ(listener.heard, f.heard) << f.x << ", " << f.y << (f.down ? " down" : " up");
        listener.heard.clear();
    }
    EXPECT_EQ(log.back(), "button@30,30");
    spriteSystem->RemoveListener(&listener);
}

// The system updates its managers from the highest priority down, as it
// draws them: a click released over a sprite of each is told first by the
// highest manager's, whatever the order the managers came in.
TEST_F(SpriteTest, TheSystemUpdatesItsManagersFromTheHighestPriorityDown)
{
    ScriptedMouseInput* mouse = new ScriptedMouseInput;
    Platform::SetPlatform_Input(mouse);
    InputManager input;
    std::vector<std::string> log;
    RecordingListener listener;
    spriteSystem->AddListener(&listener);

    ClickSprite zero(log, "zero", 0, 0, 9, 9); // in the default manager, priority 0
    zero.event = StringId("zero");
    const struct {
        const char* name;
        float priority;
    } managers[] = {{"high", 2}, {"low", -1}, {"middle", 1}};
    std::vector<std::unique_ptr<ClickSprite>> sprites;
    for (const auto& m : managers) {
        SpriteManager* manager = new SpriteManager;
        manager->SetPriority(m.priority);
        spriteSystem->AddSpriteManager(manager);
        sprites.push_back(std::make_unique<ClickSprite>(log, m.name, 0, 0, 9, 9));
        sprites.back()->event = StringId(m.name);
        sprites.back()->SetSpriteManager(manager);
    }

    mouse->x = mouse->y = 5;
    for (bool down : {true, false}) {
        mouse->leftDown = down;
        input.Update();
        spriteSystem->Update(1.0f / 60);
    }
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"high 0", "middle 0", "zero 0", "low 0"}));
    spriteSystem->RemoveListener(&listener);
}

} // namespace
