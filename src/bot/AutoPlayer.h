#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/RuntimeModule.h"
#include "platform/ui/Selectable.h"

namespace Vantorix::Debug {

// How the bot plays, for testers who want more than the best play:
//  - Claim: plays well and stops the reward meter on the best zone it can catch.
//  - Collect: plays as Claim, but on the completed screen waits for the plain collect button.
//  - Clumsy: a slow, unsteady hand: it reacts late to what is ahead, aims off and swings past,
//    overlooks some of what is in the way, misjudges gates, merges only now and then (and not
//    always onto the right cell) and lets the meter go late; it still plays each level through.
enum class BotStyle { Claim, Collect, Clumsy };
// The style of that name ("claim", "collect", "clumsy"); false for any other text.
bool ParseBotStyle(const std::string& name, BotStyle& out);
// The names the parser takes, for messages: "claim, collect or clumsy".
const char* BotStyleNames();

// A player bot for unattended runs. It plays like a person holding the phone: it taps the play
// buttons where they are on screen and steers with one finger toward the best gate of the row
// ahead; in the merge grid it presses on an item that has an equal, drags it onto its partner
// and lifts, while merges are left, then taps the end-of-merge button and steers the exit
// figure on. Everything it does goes through the input module as finger events; it only reads
// the game to decide. Like people, bots of different seeds differ: in how quickly they tap, in
// which upgrade they buy now and then, and in how well they stop the reward meter. The bot draws
// from its own generator, so it leaves the game's random sequence as it is.
class AutoPlayer : public eng::RuntimeModule {
public:
    // Make it with a runtime running: it makes sure the input module exists first, since adding a
    // module while the runtime walks its modules is not safe.
    explicit AutoPlayer(uint64_t seed = 0, BotStyle style = BotStyle::Claim);
    const char* moduleName() const override { return "autoplay"; }
    eng::FramePhase phase() const override { return eng::FramePhase::Input; }
    int rankInPhase() const override { return 2; }
    // Events pushed now take effect at the next input poll, at the start of the next frame.
    void AfterFrame() override;

    int taps() const { return m_Taps; }
    // The gate the bot is steering to, if any.
    eng::Component* target() const { return m_Target.get(); }

    int drags() const { return m_Drags; }
    BotStyle style() const { return m_Style; }

private:
    void TapPlayButtons();
    // Presses the shown, active button bound to `handler` on one of the screens `shown` accepts.
    bool TapButton(const char* handler, bool (*shown)(eng::Component*));
    void Tap(const glm::vec2& at);
    void PlayMerge();
    bool StartMergeDrag();
    void ContinueDrag();
    // Presses (and later lifts) a finger on a button, as a tap; false when it cannot be tapped.
    bool TapButton(eng::Button* button);
    // The completed screen: claims on the best zone it can stop on, else collects.
    bool PlayChanceMeter();
    // The wait screen: buys what the upgrade strategy picks, one tap at a time.
    bool BuyUpgrade();
    void Steer();
    // Where to steer instead of `targetX` to keep out of what would stop the runner.
    float AvoidHazards(const glm::vec3& origin, const glm::vec3& forward, const glm::vec3& right, float gateAhead, float targetX);
    void LiftFinger();

    // The bot's own random numbers, 0 <= x < 1.
    double Chance();
    uint64_t m_Rng = 0;
    BotStyle m_Style = BotStyle::Claim;
    bool Clumsy() const { return m_Style == BotStyle::Clumsy; }
    int m_ZoneRank = -1; // which catchable meter zone, by value from the best, this claim aims for

    static constexpr int kFinger = 0;
    bool m_FingerDown = false;
    glm::vec2 m_FingerPos{0.0f};
    int m_TapUpFrames = 0; // frames until the tapping finger lifts
    double m_NextTapTime = 0; // unscaled time of the next allowed tap
    int m_Taps = 0;
    bool m_HoldingClaim = false; // the finger rests on the claim button until the moment comes
    int m_UpgradesThisVisit = 0; // bought on the wait screen now shown
    bool m_OnWaitScreen = false;
    eng::Ref<eng::Component> m_Target;

    // What the bot looks at on the track, gathered from the scene now and then rather than on
    // every frame: a scene walk costs more than the rest of a frame of the game.
    void RefreshTrackObjects();
    std::vector<eng::Ref<eng::Component>> m_Gates, m_Hazards, m_Holders;
    int m_TrackObjectsAge = 1 << 20; // frames since they were gathered
    long long m_TrackObjectsScene = -1;

    // The merge phase.
    int m_LastState = -1;
    double m_StateSince = 0; // unscaled time the runner's phase last changed
    struct Drag {
        bool active = false;
        glm::vec3 from{0.0f}, to{0.0f}; // world points of the picked item and its partner
        int frame = 0;
        int itemsBefore = 0;
        bool aimed = true; // dropped on an equal item, so a merge is due
    } m_Drag;
    int m_Drags = 0;
    int m_FailedDrags = 0;
    double m_NextMergeTime = 0;

    // The clumsy hand. It sees the line it wants only a reaction time late, and each time what
    // it sees has moved it aims anew: a little off, and for a moment past the mark.
    float SloppyAim(float wanted, float current);
    // A reaction time: 0.25 to 0.4 s, now and then much later.
    double ReactionTime();
    // Whether the clumsy bot has seen this hazard; it overlooks some until it runs into one.
    bool Noticed(const eng::Component* hazard);
    struct Seen {
        double time;
        float x;
    };
    std::deque<Seen> m_Seen; // the wanted line, as it was frame by frame
    double m_SeenTime = -1; // when the line last reacted to was wanted
    double m_Reaction = 0.3; // the reaction time until the next aim
    float m_Reacted = 0; // the line last reacted to
    float m_Aim = 0, m_Settle = 0; // where the hand goes now, and once the swing past is over
    double m_SettleTime = 0;
    bool m_Aiming = false;
    std::unordered_map<uint64_t, bool> m_Noticed; // by packed handle
    double m_CarefulUntil = -1; // after a crash it watches out for a while
    eng::Ref<eng::Component> m_ChoiceFor, m_Choice; // the row's best gate and the one gone for
    int m_MergesLeft = -1; // merges the clumsy bot still means to try this phase
    double m_ReleaseAt = -1; // when the clumsy finger comes off the claim button
};

} // namespace Vantorix::Debug
