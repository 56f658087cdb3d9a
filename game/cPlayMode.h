#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Random.h"
#include "game/cDateSounds.h"
#include "game/cGameMode.h"
#include "game/cManualRenderSprite.h"

// The date itself. X pays a compliment made of a verb and a noun drawn at
// random, neither ever used twice; the date answers with a line of the
// pair's affinity class, and the affinity meter across the top moves to
// match. C, offered once a compliment has been paid, ends the date, as does
// an X press that finds the words run out. The closing line depends on where
// the meter stands; the scene fades to purple and the game quits.
//
// The music rises as the purple lifts and falls as it returns; a chime
// sounds as each speech bubble appears and a blip as the meter starts to
// move.
//
// The words, the affinity of every pair and the answers come from
// Honeylines.xml (its own comment describes it), the pictures from four
// textures; both are looked for under the data folder.
class cPlayMode : public cGameMode {
public:
    enum State {
        kIntro = 1,
        kPlayerTurn = 2,
        kSpeech = 3,
        kMeter = 4,
        kOutro = 5,
    };
    enum Speaker {
        kNobody = 0,
        kPlayer = 1,
        kDate = 2,
    };
    // A line holds at most this many characters; longer texts are cut.
    static constexpr int kMaxSpeechLength = 127;

    // The date's closing line for where the meter stands.
    static const char* ClosingLine(float meter);
    // Affinity classes run from 0, an absurd pair, through 1, awkward but
    // harmless, to 2, a pair that fits.
    static constexpr int kClassCount = 3;
    // How far a compliment of the class moves the meter's target.
    static float MeterEffect(int affinityClass);

    // Reads the content at once; a missing file leaves every list empty.
    cPlayMode(const std::string& dataFolder, uint32_t randomSeed);
    ~cPlayMode() override = default;

    State GetState() const { return state; }
    float GetMeter() const { return meter; }
    float GetMeterTarget() const { return meterTarget; }
    float GetFade() const { return fade; }
    // Entry 0 is the line shown, entry 1 the one queued after it.
    Speaker GetSpeaker(int entry) const;
    const char* GetSpeechText(int entry) const;
    int GetVerbCount() const { return int(verbs.size()); }
    int GetNounCount() const { return int(nouns.size()); }
    int GetResponseCount() const { return int(responses.size()); }
    // The class of the compliment made of the noun and the verb.
    int GetAffinity(int noun, int verb) const;
    const cDateSounds& GetSounds() const { return sounds; }

protected:
    void OnLoad() override;
    void OnUnload() override;
    void OnUpdate(float deltaTime) override;
    void OnRender(Bitmap* target) override;

private:
    struct Response {
        int affinity = 0;
        std::string text;
    };
    struct Speech {
        Speaker speaker = kNobody;
        char text[kMaxSpeechLength + 1] = {};
    };
    void ReadContent(const std::string& path);
    void SetState(State newState);
    // True on the first frame the current state acts, once its delay is
    // over, and only then: where its sound starts.
    bool BeginState();
    void AddSpeech(Speaker speaker, const char* text);
    void EndDate();
    void PayCompliment();
    void AdvanceSpeech(float deltaTime);
    void MoveMeter(float deltaTime);
    // The option card centred on (centerX, centerY), its label on it.
    void DrawOption(Bitmap* target, int centerX, int centerY, const char* label);
    // The index-th entry whose flag is clear, counting from 0.
    static int PickUnused(const std::vector<bool>& used, int index);

    std::string folder;
    State state = kIntro;
    float fade = 1;
    float meter = 0.3f;
    float meterTarget = 0.3f;
    bool hasComplimented = false;
    bool ending = false;
    bool outOfWords = false;
    float timer = 0;
    float speechTimer = 0;
    bool begun = false;
    cManualRenderSprite background;
    cManualRenderSprite optionBox;
    cManualRenderSprite playerBubble;
    cManualRenderSprite dateBubble;
    std::vector<std::string> verbs;
    std::vector<bool> verbUsed;
    std::vector<std::string> nouns;
    std::vector<bool> nounUsed;
    std::vector<Response> responses;
    // One row per noun, one class per verb.
    std::vector<int> affinity;
    Speech speech[2];
    // Per class, the answer to give next; -1 while the class has none.
    int nextResponse[kClassCount] = {-1, -1, -1};
    Random random;
    cDateSounds sounds;
};
