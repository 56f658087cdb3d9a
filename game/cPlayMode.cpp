#include "game/cPlayMode.h"

#include <cstdio>
#include <cstring>

#include "app/InputManager.h"
#include "assets/ResourceManager.h"
#include "assets/cEasyXML.h"
#include "core/Diagnostics.h"
#include "game/cGame.h"
#include "game/cModeManager.h"
#include "render/Bitmap.h"
#include "render/cBitmapFont.h"

namespace {

constexpr int kKeyC = 67;
constexpr int kKeyX = 88;

// The lines of the game itself, not of its content.
const char kOpeningLine[] = "How was your day?";
const char kOutOfWordsLine[] = "Masticate my.. err..";
const char kOutOfWordsAnswer[] = "You're losing it.";
const char kComplimentFormat[] = "%s my %s.";

// Where the meter stands when the date ends chooses the closing line: the
// first whose bound the meter is below, else the best.
const struct {
    float below;
    const char* line;
} kClosingLines[] = {
    {0.3f, "We're finished."},
    {0.7f, "Call me sometime."},
    {0.95f, "Come to my place."},
};
const char kBestClosingLine[] = "Let's get married!.";

// How far each affinity class moves the meter's target.
constexpr float kClassEffect[] = {-0.2f, 0.1f, 0.3f};
constexpr float kOutOfWordsEffect = -0.2f;

// Every pair of words has its class in the table; a few thousand words of
// each kind is already far more than a date can use.
constexpr size_t kMaxPairs = size_t(1) << 22;

constexpr float kStartMeter = 0.3f;
constexpr float kMeterPerSecond = 0.2f;
constexpr float kFadePerSecond = 0.5f;
constexpr float kSpeechSeconds = 3.0f;

// Colours as RGB565 from 0..1 components, FloatToInt of x 31, x 63, x 31:
// the meter's cover is light cyan (108/255, 1, 1) -> 13, 63, 31;
// the fade is purple (152/255, 39/255, 200/255) -> 18, 10, 24.
constexpr uint16_t kMeterCoverColor = 0x6FFF;
constexpr uint16_t kPurple = 0x9158;

constexpr int kMeterBottom = 171;
constexpr int kBubbleX = 37;
constexpr int kBubbleY = 446;
constexpr int kTextX = 313;
constexpr int kTextY = 521;
constexpr int kOptionY = 450;
constexpr int kComplimentOptionX = 156;
constexpr int kEndOptionX = 469;
constexpr int kOptionHalfWidth = 133;
constexpr int kOptionHalfHeight = 70;
constexpr uint8_t kOptionAlpha = 128;

// Every line is centred on its x, with the centre line of its cells on its y.
void DrawLine(Bitmap* target, int x, int y, const char* text)
{
    if (cGame* game = cGame::GetInstance())
        game->GetFont()->DrawText(target, x, y, text, nullptr, 1, 2, 0, 0, 0);
}

void SetTextColor(float red, float green, float blue)
{
    if (cGame* game = cGame::GetInstance())
        game->GetFont()->SetLayerColor(0, red, green, blue, 1);
}

void LoadPicture(cManualRenderSprite& sprite, const std::string& path)
{
    BitmapStripRef strip;
    LoadBitmapStrip(path.c_str(), strip, 1, Transformation_None);
    sprite.SetBitmap(strip);
    ReleaseBitmapStrip(strip);
}

} // namespace

cPlayMode::cPlayMode(const std::string& dataFolder, uint32_t randomSeed)
    : folder(dataFolder)
    , random(randomSeed)
    , sounds(dataFolder)
{
    ReadContent(folder + "Honeylines.xml");
}

// Only the root's direct children are read; each kind keeps its own order.
void cPlayMode::ReadContent(const std::string& path)
{
    cEasyXML xml(path.c_str());

    nouns.reserve(size_t(xml.CountElements("Honeyline")));
    xml.EnterChildren();
    while (xml.FindNext("Honeyline")) {
        const char* text = xml.GetText();
        nouns.push_back(text ? text : "");
    }
    nounUsed.assign(nouns.size(), false);

    verbs.reserve(size_t(xml.CountElements("Verb")));
    xml.EnterChildren();
    while (xml.FindNext("Verb")) {
        const char* text = xml.GetText();
        verbs.push_back(text ? text : "");
    }
    verbUsed.assign(verbs.size(), false);

    if (!verbs.empty() && nouns.size() > kMaxPairs / verbs.size()) {
        // %zu is unknown to the Windows C library's printf.
        DebugText("cPlayMode::ReadContent - %s holds %llu compliments and %llu verbs: more pairs than the %llu "
                  "an affinity table holds, so the date has no words\n",
                  path.c_str(),
                  static_cast<unsigned long long>(nouns.size()),
                  static_cast<unsigned long long>(verbs.size()),
                  static_cast<unsigned long long>(kMaxPairs));
        nouns.clear();
        nounUsed.clear();
        verbs.clear();
        verbUsed.clear();
        return;
    }

    // Digit k of a row is the class of (this noun, verb k); anything but
    // 0, 1 and 2 counts as 0, digits past the verbs and rows past the nouns
    // are ignored.
    affinity.assign(nouns.size() * verbs.size(), 0);
    size_t row = 0;
    xml.EnterChildren();
    while (xml.FindNext("Affinity")) {
        const char* digits = xml.GetText();
        if (row < nouns.size() && digits) {
            for (size_t verb = 0; verb < verbs.size() && digits[verb]; ++verb) {
                const char digit = digits[verb];
                affinity[row * verbs.size() + verb] = digit == '1' ? 1 : digit == '2' ? 2 : 0;
            }
        }
        ++row;
    }

    responses.reserve(size_t(xml.CountElements("Response")));
    xml.EnterChildren();
    while (xml.FindNext("Response")) {
        const char* text = xml.GetText();
        responses.push_back({xml.GetAttributeInt("affinity", 0), text ? text : ""});
    }
}

cPlayMode::Speaker cPlayMode::GetSpeaker(int entry) const
{
    return entry == 0 || entry == 1 ? speech[entry].speaker : kNobody;
}

const char* cPlayMode::GetSpeechText(int entry) const
{
    return entry == 0 || entry == 1 ? speech[entry].text : "";
}

float cPlayMode::MeterEffect(int affinityClass)
{
    return kClassEffect[affinityClass];
}

int cPlayMode::GetAffinity(int noun, int verb) const
{
    return affinity[size_t(noun) * verbs.size() + size_t(verb)];
}

void cPlayMode::OnLoad()
{
    LoadPicture(background, folder + "Texture/Background.png");
    LoadPicture(optionBox, folder + "Texture/Option.png");
    LoadPicture(playerBubble, folder + "Texture/Speech1.png");
    LoadPicture(dateBubble, folder + "Texture/Speech2.png");
    optionBox.SetAlpha(kOptionAlpha);

    speech[0] = Speech();
    speech[1] = Speech();
    timer = 0;
    fade = 1;
    meter = meterTarget = kStartMeter;
    hasComplimented = false;
    ending = false;
    outOfWords = false;
    for (int affinityClass = 0; affinityClass < kClassCount; ++affinityClass) {
        for (size_t i = 0; i < responses.size(); ++i) {
            if (responses[i].affinity == affinityClass) {
                nextResponse[affinityClass] = int(i);
                break;
            }
        }
    }
    SetState(kIntro);
    // The music rises as the purple cover lifts.
    sounds.StartMusic(1 / kFadePerSecond);
}

void cPlayMode::OnUnload()
{
    sounds.StopMusic();
}

void cPlayMode::SetState(State newState)
{
    state = newState;
    begun = false;
    switch (newState) {
    case kIntro: break;
    case kPlayerTurn:
        timer = 1;
        SetTextColor(0, 0, 0); // black labels on the light option cards
        break;
    case kSpeech:
        timer = 1;
        speechTimer = kSpeechSeconds;
        SetTextColor(1, 1, 1); // white words in the dark bubbles
        break;
    case kMeter: timer = 0.5f; break;
    case kOutro: timer = 1; break;
    }
}

bool cPlayMode::BeginState()
{
    const bool first = !begun;
    begun = true;
    return first;
}

// A text longer than an entry holds is cut to its length.
void cPlayMode::AddSpeech(Speaker speaker, const char* text)
{
    for (Speech& entry : speech) {
        if (entry.speaker != kNobody)
            continue;
        entry.speaker = speaker;
        std::snprintf(entry.text, sizeof(entry.text), "%s", text);
        return;
    }
}

const char* cPlayMode::ClosingLine(float meterValue)
{
    for (const auto& closing : kClosingLines) {
        if (meterValue < closing.below)
            return closing.line;
    }
    return kBestClosingLine;
}

void cPlayMode::EndDate()
{
    ending = true;
    AddSpeech(kDate, ClosingLine(meter));
    SetState(kSpeech);
}

int cPlayMode::PickUnused(const std::vector<bool>& used, int index)
{
    for (size_t i = 0; i < used.size(); ++i) {
        if (!used[i] && index-- == 0)
            return int(i);
    }
    return -1;
}

void cPlayMode::PayCompliment()
{
    hasComplimented = true;
    int freeVerbs = 0;
    for (bool used : verbUsed)
        freeVerbs += used ? 0 : 1;
    int freeNouns = 0;
    for (bool used : nounUsed)
        freeNouns += used ? 0 : 1;

    if (freeVerbs == 0 || freeNouns == 0) {
        meterTarget += kOutOfWordsEffect;
        AddSpeech(kPlayer, kOutOfWordsLine);
        AddSpeech(kDate, kOutOfWordsAnswer);
        outOfWords = true;
        SetState(kSpeech);
        return;
    }

    const int verb = PickUnused(verbUsed, random.Below(freeVerbs));
    const int noun = PickUnused(nounUsed, random.Below(freeNouns));
    verbUsed[size_t(verb)] = true;
    nounUsed[size_t(noun)] = true;
    char compliment[kMaxSpeechLength + 1];
    std::snprintf(compliment,
                  sizeof(compliment),
                  kComplimentFormat,
                  verbs[size_t(verb)].c_str(),
                  nouns[size_t(noun)].c_str());
    AddSpeech(kPlayer, compliment);

    const int affinityClass = GetAffinity(noun, verb);
    int& next = nextResponse[affinityClass];
    // A class without any answer in the content gets an empty line.
    AddSpeech(kDate, next >= 0 ? responses[size_t(next)].text.c_str() : "");
    if (next >= 0) {
        // The following answer of the same class, round the list; a lone
        // answer of its class stays.
        const int count = int(responses.size());
        for (int step = 1; step <= count; ++step) {
            const int candidate = (next + step) % count;
            if (responses[size_t(candidate)].affinity == affinityClass) {
                next = candidate;
                break;
            }
        }
    }
    meterTarget += MeterEffect(affinityClass);
    SetState(kSpeech);
}

void cPlayMode::AdvanceSpeech(float deltaTime)
{
    speechTimer -= deltaTime;
    if (speechTimer > 0)
        return;
    speech[0] = speech[1];
    speech[1] = Speech();
    SetState(speech[0].speaker != kNobody ? kSpeech : kMeter);
}

// Moves towards the target without passing it; only a meter at its target
// lets the date go on.
void cPlayMode::MoveMeter(float deltaTime)
{
    if (BeginState() && meterTarget != meter)
        sounds.Play(meterTarget > meter ? cDateSounds::kMeterUp : cDateSounds::kMeterDown);
    if (meterTarget < meter) {
        meter -= kMeterPerSecond * deltaTime;
        if (meter < meterTarget)
            meter = meterTarget;
    }
    if (meterTarget > meter) {
        meter += kMeterPerSecond * deltaTime;
        if (meter > meterTarget)
            meter = meterTarget;
    }
    if (meterTarget == meter) {
        if (ending)
            SetState(kOutro);
        else if (outOfWords)
            EndDate();
        else
            SetState(kPlayerTurn);
    }
}

void cPlayMode::OnUpdate(float deltaTime)
{
    if (timer > 0)
        timer -= deltaTime;
    if (meterTarget < 0)
        meterTarget = 0;
    if (meterTarget > 1)
        meterTarget = 1;
    if (timer > 0)
        return;

    InputManager* input = InputManager::GetInstance();
    switch (state) {
    case kIntro:
        fade -= kFadePerSecond * deltaTime;
        if (fade <= 0) {
            fade = 0;
            SetState(kSpeech);
            AddSpeech(kDate, kOpeningLine);
        }
        break;
    case kPlayerTurn:
        if (hasComplimented && input->WasKeyPressed(kKeyC))
            EndDate();
        else if (input->WasKeyPressed(kKeyX))
            PayCompliment();
        break;
    case kSpeech:
        // The bubble is drawn from this frame on.
        if (BeginState() && speech[0].speaker != kNobody)
            sounds.Play(speech[0].speaker == kPlayer ? cDateSounds::kPlayerBubble : cDateSounds::kDateBubble);
        AdvanceSpeech(deltaTime);
        break;
    case kMeter: MoveMeter(deltaTime); break;
    case kOutro:
        // The music falls as the purple cover returns.
        if (BeginState())
            sounds.FadeOutMusic(1 / kFadePerSecond);
        fade += kFadePerSecond * deltaTime;
        if (fade >= 1) {
            fade = 1;
            if (cGame* game = cGame::GetInstance())
                game->GetModeManager()->Quit();
        }
        break;
    }
}

void cPlayMode::DrawOption(Bitmap* target, int centerX, int centerY, const char* label)
{
    optionBox.RenderAt(centerX - kOptionHalfWidth, centerY - kOptionHalfHeight, target);
    DrawLine(target, centerX, centerY, label);
}

void cPlayMode::OnRender(Bitmap* target)
{
    background.RenderNow(target);
    // The cover hides the meter's picture from its current reach to the right.
    target->Fill(
        int(meter * cGame::kScreenWidth), 0, cGame::kScreenWidth, kMeterBottom, kMeterCoverColor, 255);
    if (state == kPlayerTurn && timer <= 0) {
        DrawOption(target, kComplimentOptionX, kOptionY, "[X] Wooplume");
        if (hasComplimented)
            DrawOption(target, kEndOptionX, kOptionY, "[C] Shush");
    }
    if (state == kSpeech && timer <= 0) {
        if (speech[0].speaker == kPlayer)
            playerBubble.RenderAt(kBubbleX, kBubbleY, target);
        else if (speech[0].speaker == kDate)
            dateBubble.RenderAt(kBubbleX, kBubbleY, target);
        DrawLine(target, kTextX, kTextY, speech[0].text);
    }
    if (fade > 0)
        target->Fill(kPurple, uint8_t(fade * 255.0f));
}
