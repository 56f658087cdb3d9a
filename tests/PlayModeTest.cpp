#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "audio/Music.h"
#include "audio/MusicManager.h"
#include "game/cDateSounds.h"
#include "game/cGame.h"
#include "game/cModeManager.h"
#include "game/cPlayMode.h"
#include "platform/Platform.h"
#if !defined(_WIN32)
#include "platform/sdl/Platform_SDL_Sound.h"
#endif
#include "render/Bitmap_16bit.h"
#include "render/Rgb565.h"
#include "render/cBitmapFont.h"
#include "support/GameFixture.h"

namespace {

constexpr int kKeyX = 88;
constexpr int kKeyC = 67;

// The conversation driven frame by frame, each frame 1/64 s, so that its
// timers come out in whole frames: a second is 64 frames.
class PlayModeTest : public GameFixture {
protected:
    void TearDown() override
    {
        cGame::Destroy();
        GameFixture::TearDown();
    }

    void Start(uint32_t seed = 1)
    {
        cGame::Create(folder, seed);
        play =
            static_cast<cPlayMode*>(cGame::GetInstance()->GetModeManager()->GetMode(cModeManager::kPlayMode));
        play->Load();
        play->Enter();
    }

#if !defined(_WIN32)
    // A sound service on SDL's dummy driver, before Start.
    void StartSound() { Platform::SetPlatform_Sound(new Platform_SDL_Sound(os)); }
#endif

    // The music moves before the mode, as in the program's frame.
    void Frame(std::initializer_list<int> keys = {})
    {
        Hold(keys);
        MusicManager::GetInstance()->Update(kStep);
        play->Update(kStep);
    }

    // Frames until the state changes; the number of frames it lasted.
    int RunState(int limit = 64 * 60)
    {
        const cPlayMode::State state = play->GetState();
        int frames = 0;
        while (play->GetState() == state && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    void RunUntil(cPlayMode::State state, int limit = 64 * 60)
    {
        for (int frames = 0; play->GetState() != state && frames < limit; ++frames)
            Frame();
        ASSERT_EQ(play->GetState(), state);
    }

    // Presses a key every other frame, from the start of the player's turn,
    // until the conversation takes it.
    void PressWhenAsked(int key)
    {
        RunUntil(cPlayMode::kPlayerTurn);
        for (int frames = 0; play->GetState() == cPlayMode::kPlayerTurn && frames < 64 * 10; ++frames)
            Frame(frames % 2 ? std::initializer_list<int>{} : std::initializer_list<int>{key});
        ASSERT_NE(play->GetState(), cPlayMode::kPlayerTurn) << "the key was never taken";
    }

    struct Exchange {
        std::string compliment;
        std::string answer;
    };
    // X, and the two lines it brought.
    Exchange Compliment()
    {
        PressWhenAsked(kKeyX);
        return {play->GetSpeechText(0), play->GetSpeechText(1)};
    }

    void Render(Bitmap_16bit& frame) { play->Render(&frame); }

    cPlayMode* play = nullptr;
};

const std::vector<std::pair<int, std::string>> kOneOfEach = {{0, "No."}, {1, "Hm."}, {2, "Yes!"}};

TEST_F(PlayModeTest, ADateRunsThroughItsStatesOnTime)
{
    WriteContent({"You warm"}, {"heart"}, {"2"}, kOneOfEach);
    Start();
    EXPECT_EQ(play->GetFade(), 1.0f);
    const struct {
        cPlayMode::State state;
        int frames;
        cPlayMode::Speaker speaker;
    } course[] = {
        {cPlayMode::kIntro, 128, cPlayMode::kNobody},    // the purple fades out over 2 s
        {cPlayMode::kSpeech, 255, cPlayMode::kDate},     // 1 s pause, 3 s "How was your day?"
        {cPlayMode::kMeter, 32, cPlayMode::kNobody},     // 0.5 s, the meter at its target
        {cPlayMode::kPlayerTurn, 0, cPlayMode::kNobody}, // waits for a key
    };
    for (const auto& step : course) {
        SCOPED_TRACE(step.state);
        ASSERT_EQ(play->GetState(), step.state);
        if (step.state == cPlayMode::kSpeech) {
            EXPECT_STREQ(play->GetSpeechText(0), "How was your day?");
        }
        EXPECT_EQ(play->GetSpeaker(0), step.speaker);
        if (step.frames) {
            EXPECT_EQ(RunState(), step.frames);
        }
    }

    // The first second of the turn ignores the keys; a key held into the
    // second after it is no new press.
    for (int frame = 0; frame < 63; ++frame)
        Frame(frame % 2 ? std::initializer_list<int>{} : std::initializer_list<int>{kKeyX});
    Frame({kKeyX});
    EXPECT_EQ(play->GetState(), cPlayMode::kPlayerTurn);
    Frame();
    Frame({kKeyX});
    ASSERT_EQ(play->GetState(), cPlayMode::kSpeech);
    EXPECT_STREQ(play->GetSpeechText(0), "You warm my heart.");
    EXPECT_EQ(play->GetSpeaker(0), cPlayMode::kPlayer);
    EXPECT_STREQ(play->GetSpeechText(1), "Yes!");
    EXPECT_EQ(play->GetSpeaker(1), cPlayMode::kDate);
    // Each line takes a second's pause and 3 s, the pause's last frame
    // counting towards the 3 s; the answer follows in the same state.
    int frames = 0;
    for (; play->GetSpeaker(0) == cPlayMode::kPlayer && frames < 64 * 10; ++frames)
        Frame();
    EXPECT_EQ(frames, 255) << "the compliment";
    EXPECT_EQ(play->GetState(), cPlayMode::kSpeech);
    EXPECT_EQ(play->GetSpeaker(0), cPlayMode::kDate);
    EXPECT_STREQ(play->GetSpeechText(0), "Yes!");
    EXPECT_EQ(RunState(), 255) << "the answer";

    // The meter rises at 0.2 a second from the half-second pause's last frame.
    EXPECT_NEAR(play->GetMeterTarget(), 0.6f, 1e-6f);
    for (int frame = 0; frame < 32 + 48; ++frame)
        Frame();
    EXPECT_NEAR(play->GetMeter(), 0.3f + 0.2f * 49 / 64, 1e-5f);
    RunUntil(cPlayMode::kPlayerTurn);
    EXPECT_EQ(play->GetMeter(), play->GetMeterTarget());
}

TEST_F(PlayModeTest, CBeforeTheFirstComplimentIsIgnoredAndItsOptionNotShown)
{
    WriteContent({"You warm", "You haunt"}, {"heart", "soup"}, {"11", "11"}, kOneOfEach);
    Start();
    RunUntil(cPlayMode::kPlayerTurn);
    for (int frame = 0; frame < 64 * 3; ++frame)
        Frame(frame % 2 ? std::initializer_list<int>{} : std::initializer_list<int>{kKeyC});
    EXPECT_EQ(play->GetState(), cPlayMode::kPlayerTurn);
    Bitmap_16bit before(626, 596);
    Render(before);

    Compliment();
    RunUntil(cPlayMode::kPlayerTurn);
    RunState(64); // the options show after a second
    Bitmap_16bit after(626, 596);
    Render(after);
    // The X option is the same; where the C option goes, only the second frame has it.
    EXPECT_EQ(before.GetPixelColor(156, 400, 0), after.GetPixelColor(156, 400, 0));
    EXPECT_NE(before.GetPixelColor(469, 400, 0), after.GetPixelColor(469, 400, 0));

    PressWhenAsked(kKeyC);
    EXPECT_EQ(play->GetState(), cPlayMode::kSpeech);
    EXPECT_EQ(play->GetSpeaker(0), cPlayMode::kDate);
    EXPECT_STREQ(play->GetSpeechText(0), "Call me sometime.") << "the meter stands at 0.4";
}

TEST_F(PlayModeTest, WordsAreNeverRepeatedUntilTheyRunOut)
{
    const std::vector<std::string> verbs = {"V0", "V1", "V2"};
    const std::vector<std::string> nouns = {"N0", "N1", "N2", "N3", "N4"};
    WriteContent(verbs, nouns, {"000", "000", "000", "000", "000"}, kOneOfEach);
    Start(20240517);
    std::set<std::string> usedVerbs;
    std::set<std::string> usedNouns;
    for (int i = 0; i < 3; ++i) {
        const Exchange exchange = Compliment();
        char verb[8];
        char noun[8];
        ASSERT_EQ(std::sscanf(exchange.compliment.c_str(), "%7s my %7[^.].", verb, noun), 2)
            << exchange.compliment;
        EXPECT_TRUE(usedVerbs.insert(verb).second) << verb << " again";
        EXPECT_TRUE(usedNouns.insert(noun).second) << noun << " again";
        EXPECT_EQ(exchange.answer, "No.");
    }
    Frame();
    EXPECT_EQ(play->GetMeterTarget(), 0.0f) << "three drops of 0.2 from 0.3, held at 0";

    const Exchange fourth = Compliment();
    EXPECT_EQ(fourth.compliment, "Masticate my.. err..");
    EXPECT_EQ(fourth.answer, "You're losing it.");
    RunUntil(cPlayMode::kMeter);
    RunUntil(cPlayMode::kSpeech);
    EXPECT_STREQ(play->GetSpeechText(0), "We're finished.");
    RunUntil(cPlayMode::kOutro);

    // The outro: a second's pause, the purple over 2 s, then the game quits.
    cModeManager* modes = cGame::GetInstance()->GetModeManager();
    int frames = 0;
    for (; !modes->HasQuit() && frames < 64 * 10; ++frames) {
        EXPECT_LT(play->GetFade(), 1.0f);
        Frame();
    }
    EXPECT_EQ(frames, 64 + 127);
    EXPECT_EQ(play->GetFade(), 1.0f);
}

TEST_F(PlayModeTest, TheMeterIsHeldAtFullAndTheBestLineNeedsIt)
{
    WriteContent({"A", "B", "C", "D"}, {"a", "b", "c", "d"}, {"2222", "2222", "2222", "2222"}, kOneOfEach);
    Start();
    Compliment();
    Compliment();
    Compliment();
    Frame();
    EXPECT_EQ(play->GetMeterTarget(), 1.0f) << "0.3 + 3 x 0.3, held at 1";
    PressWhenAsked(kKeyC);
    EXPECT_EQ(play->GetMeter(), 1.0f);
    EXPECT_STREQ(play->GetSpeechText(0), "Let's get married!.");
}

// The bounds are single-precision floats: 0.7f is a little below 0.7, so a
// comparison with the double 0.7 would call it below the bound.
TEST_F(PlayModeTest, TheClosingLineDependsOnWhereTheMeterStands)
{
    const struct {
        float meter;
        const char* line;
    } cases[] = {
        {0.0f, "We're finished."},
        {0.2999f, "We're finished."},
        {0.3f, "Call me sometime."},
        {0.6999f, "Call me sometime."},
        {0.7f, "Come to my place."},
        {0.9499f, "Come to my place."},
        {0.95f, "Let's get married!."},
        {1.0f, "Let's get married!."},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(cPlayMode::ClosingLine(c.meter), c.line) << c.meter;
}

TEST_F(PlayModeTest, AnswersOfAClassComeInTurn)
{
    WriteContent({"A", "B", "C", "D"},
                 {"a", "b", "c", "d"},
                 {"1111", "1111", "1111", "1111"},
                 {{0, "zero"},
                  {2, "two"},
                  {1, "first"},
                  {0, "zero"},
                  {2, "two"},
                  {1, "second"},
                  {0, "zero"},
                  {2, "two"},
                  {0, "zero"},
                  {1, "third"}});
    Start();
    const char* expected[] = {"first", "second", "third", "first"};
    for (const char* answer : expected)
        EXPECT_EQ(Compliment().answer, answer);
}

// Texts are shown as they are written, never read as formats; a text longer
// than a line holds is cut to its length.
TEST_F(PlayModeTest, LinesAreShownAsWrittenAndCutToWhatALineHolds)
{
    const std::string longVerb(100, 'v');
    const std::string longAnswer(200, 'a');
    const struct {
        std::string verb;
        std::string noun;
        std::string answer;
        std::string expectedCompliment;
        std::string expectedAnswer;
    } cases[] = {
        {"You knit %s", "100% wool", "50% off? %d%%", "You knit %s my 100% wool.", "50% off? %d%%"},
        {longVerb, "socks", longAnswer, (longVerb + " my socks.").substr(0, 127), longAnswer.substr(0, 127)},
    };
    for (const auto& c : cases) {
        WriteContent({c.verb}, {c.noun}, {"1"}, {{1, c.answer}});
        Start();
        const Exchange exchange = Compliment();
        EXPECT_EQ(exchange.compliment, c.expectedCompliment);
        EXPECT_EQ(exchange.answer, c.expectedAnswer);
        cGame::Destroy();
    }
}

TEST_F(PlayModeTest, AClassWithoutAnswerGetsAnEmptyLine)
{
    WriteContent({"A"}, {"a"}, {"2"}, {{0, "No."}, {1, "Hm."}});
    Start();
    const Exchange exchange = Compliment();
    EXPECT_EQ(exchange.answer, "");
    EXPECT_EQ(play->GetSpeaker(1), cPlayMode::kDate) << "still a line of the date's";
}

TEST_F(PlayModeTest, WithoutContentTheFirstXEndsTheDate)
{
    Start();
    EXPECT_EQ(play->GetVerbCount(), 0);
    EXPECT_EQ(Compliment().compliment, "Masticate my.. err..");
    RunUntil(cPlayMode::kMeter);
    RunUntil(cPlayMode::kSpeech);
    EXPECT_STREQ(play->GetSpeechText(0), "We're finished.");
}

// A table of every pair that could not be held is refused with a line; the
// date then has no words, as without content.
TEST_F(PlayModeTest, ContentOfTooManyPairsIsRefusedWithALine)
{
    const std::vector<std::string> words(100000, "w");
    WriteContent(words, words, {}, kOneOfEach);
    Start();
    EXPECT_EQ(play->GetVerbCount(), 0);
    EXPECT_EQ(play->GetNounCount(), 0);
    ASSERT_EQ(os->debugLines.size(), 1u);
    EXPECT_NE(os->debugLines[0].find("Honeylines.xml holds 100000 compliments and 100000 verbs: more pairs than"),
              std::string::npos)
        << os->debugLines[0];
    EXPECT_EQ(Compliment().compliment, "Masticate my.. err..");
}

// The meter's picture shows up to column trunc(meter x 626), the cover from
// there; the purple cover blends over everything while it fades.
TEST_F(PlayModeTest, TheSceneIsCoveredByTheMeterAndThePurple)
{
    WriteContent({"A"}, {"a"}, {"2"}, kOneOfEach);
    Start();
    Bitmap_16bit frame(626, 596);
    for (int i = 0; i < 64; ++i)
        Frame();
    ASSERT_EQ(play->GetFade(), 0.5f);
    Render(frame);
    EXPECT_EQ(frame.GetPixelColor(400, 100, 0), Blend565(0x6FFF, 0x9158, 127));

    RunUntil(cPlayMode::kSpeech);
    Render(frame);
    EXPECT_NE(frame.GetPixelColor(186, 100, 0), 0x6FFF) << "0.3 x 626 = 187.8";
    EXPECT_EQ(frame.GetPixelColor(187, 100, 0), 0x6FFF);
    EXPECT_EQ(frame.GetPixelColor(625, 171, 0), 0x6FFF);
    EXPECT_NE(frame.GetPixelColor(625, 172, 0), 0x6FFF);
}

// How light a colour shows on a display (sRGB), from 0 for black to 1 for
// white, as contrast ratios between text and what is behind it count it.
double Luminance(uint16_t color)
{
    auto linear = [](unsigned channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(WidenRed565(color)) + 0.7152 * linear(WidenGreen565(color)) +
        0.0722 * linear(WidenBlue565(color));
}

double ContrastRatio(uint16_t a, uint16_t b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Drawn at half opacity over the table, the option cards keep their black
// labels plainly readable: against every pixel behind a glyph the label's
// colour contrasts 7:1 at least (what readers with low vision need of small
// text), and what lies behind the glyphs differs in lightness by 1.3:1 at
// most, so that nothing on the table shows through as a shape among them.
TEST_F(PlayModeTest, TheOptionLabelsStandOutOnTheirCards)
{
    WriteContent({"A", "B"}, {"a", "b"}, {"11", "11"}, kOneOfEach);
    Start();
    Compliment();
    RunUntil(cPlayMode::kPlayerTurn);
    RunState(64); // the options show after a second
    cBitmapFont* font = cGame::GetInstance()->GetFont();
    const uint16_t labelColor = font->GetLayerColor(0);
    ASSERT_EQ(font->GetLayerAlpha(0), 255);
    // The scene with the cards and no label on them: what the labels cover.
    font->SetLayerColor(0, 0, 0, 0, 0);
    Bitmap_16bit frame(626, 596);
    Render(frame);

    double lowestContrast = 1e9;
    double darkest = 1;
    double lightest = 0;
    for (const auto& [centerX, label] :
         {std::pair<int, std::string>{156, "[X] Wooplume"}, {469, "[C] Shush"}}) {
        font->DrawText(nullptr, centerX, 450, label.c_str(), nullptr, 1, 2, 0, 0, 0);
        const TextLayoutItem* items = font->GetLayoutItems();
        for (size_t i = 0; i < label.size(); ++i) {
            if (!items[i].visible)
                continue;
            const cBitmapFont::Glyph glyph = font->GetGlyph(0, items[i].character);
            const int left = items[i].x + glyph.xOffset;
            const int top = items[i].y + glyph.yOffset;
            for (int y = top; y <= top + glyph.y2 - glyph.y1; ++y) {
                for (int x = left; x <= left + glyph.x2 - glyph.x1; ++x) {
                    const uint16_t behind = frame.GetPixelColor(x, y, 0);
                    lowestContrast = std::min(lowestContrast, ContrastRatio(labelColor, behind));
                    darkest = std::min(darkest, Luminance(behind));
                    lightest = std::max(lightest, Luminance(behind));
                }
            }
        }
    }
    EXPECT_GE(lowestContrast, 7.0);
    EXPECT_LE((lightest + 0.05) / (darkest + 0.05), 1.3);
}

// The meter's picture lays its bar on ice of the cover's own colour: at a
// full meter, which covers nothing, the rows above and below the bar and
// the columns beside it are that colour already, so that where the cover
// hides the bar it shows the bar's empty part rather than a flat block.
TEST_F(PlayModeTest, TheMeterBarLiesOnIceOfTheCoversColour)
{
    WriteContent({"A", "B", "C", "D"}, {"a", "b", "c", "d"}, {"2222", "2222", "2222", "2222"}, kOneOfEach);
    Start();
    for (int i = 0; i < 3; ++i)
        Compliment();
    RunUntil(cPlayMode::kPlayerTurn);
    ASSERT_EQ(play->GetMeter(), 1.0f);
    Bitmap_16bit frame(626, 596);
    Render(frame);
    constexpr int kIce = 6; // pixels of bare ice at least, round the bar
    int wrong = 0;
    for (int y = 0; y < 172; ++y) {
        for (int x = 0; x < 626; ++x) {
            const bool ice = y < 2 * kIce || y >= 172 - 2 * kIce || x < kIce || x >= 626 - kIce;
            wrong += ice && frame.GetPixelColor(x, y, 0) != 0x6FFF ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the ice round the bar not the cover's colour";
    EXPECT_NE(frame.GetPixelColor(313, 86, 0), 0x6FFF) << "the bar itself";
}

} // namespace

// The date's sounds are heard through SDL's dummy driver, which Windows has not.
#if !defined(_WIN32)
// The music rises from silence as the purple lifts and falls back to it as
// the purple returns, at most a frame behind it.
TEST_F(PlayModeTest, TheMusicFollowsThePurple)
{
    WriteContent({"You warm"}, {"heart"}, {"2"}, kOneOfEach);
    StartSound();
    Start();
    Music* music = MusicManager::GetInstance()->GetCurrentMusic();
    ASSERT_TRUE(music && music->GetFormat()) << "the music was not read";
    EXPECT_TRUE(music->IsPlaying());
    const float oneFrame = cDateSounds::kMusicVolume * 0.5f * kStep;
    const auto expectFollows = [&] {
        EXPECT_NEAR(music->GetVolume(), cDateSounds::kMusicVolume * (1 - play->GetFade()), oneFrame + 1e-5f)
            << "fade " << play->GetFade();
    };
    for (int frames = 0; play->GetState() == cPlayMode::kIntro && frames < 64 * 10; ++frames) {
        expectFollows();
        Frame();
    }
    RunUntil(cPlayMode::kPlayerTurn);
    EXPECT_EQ(music->GetVolume(), cDateSounds::kMusicVolume);

    Compliment();
    PressWhenAsked(kKeyC);
    RunUntil(cPlayMode::kOutro);
    EXPECT_EQ(music->GetVolume(), cDateSounds::kMusicVolume);
    cModeManager* modes = cGame::GetInstance()->GetModeManager();
    for (int frames = 0; !modes->HasQuit() && frames < 64 * 10; ++frames) {
        expectFollows();
        Frame();
    }
    expectFollows();
    Frame();
    EXPECT_EQ(music->GetVolume(), 0.0f) << "silent a frame after the game quits";
}

// A chime on the frame a speech bubble is first drawn, after its state's
// second of pause, the player's and the date's apart; a blip, up or down,
// as the meter starts to move after its half second, none when it stays.
// A sound goes on playing here, as no audio update ends it: each check is
// of the sounds that start.
TEST_F(PlayModeTest, BubblesChimeAndTheMeterBlipsAsTheyShowAndMove)
{
    WriteContent({"You warm"}, {"heart"}, {"2"}, kOneOfEach);
    StartSound();
    Start();
    const cDateSounds& sounds = play->GetSounds();
    const auto playing = [&] {
        std::set<int> effects;
        for (int effect = 0; effect < cDateSounds::kEffectCount; ++effect) {
            if (sounds.IsPlaying(cDateSounds::Effect(effect)))
                effects.insert(effect);
        }
        return effects;
    };
    // The pause's frames, then the effects that start on its last one.
    const auto expectAfterPause = [&](int frames, std::set<int> starting) {
        std::set<int> expected = playing();
        for (int frame = 1; frame < frames; ++frame) {
            Frame();
            ASSERT_EQ(playing(), expected) << "frame " << frame;
        }
        Frame();
        expected.insert(starting.begin(), starting.end());
        EXPECT_EQ(playing(), expected);
    };

    RunUntil(cPlayMode::kSpeech);
    EXPECT_TRUE(playing().empty());
    expectAfterPause(64, {cDateSounds::kDateBubble}); // "How was your day?"
    RunUntil(cPlayMode::kMeter);
    expectAfterPause(32, {}); // the meter stays at 0.3

    PressWhenAsked(kKeyX);
    expectAfterPause(64, {cDateSounds::kPlayerBubble});
    RunUntil(cPlayMode::kMeter);
    expectAfterPause(32, {cDateSounds::kMeterUp});

    PressWhenAsked(kKeyX); // no words left: down by 0.2
    RunUntil(cPlayMode::kMeter);
    expectAfterPause(32, {cDateSounds::kMeterDown});
}
#endif
