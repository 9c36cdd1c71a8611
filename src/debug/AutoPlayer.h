#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/RuntimeModule.h"
#include "platform/ui/Selectable.h"

namespace Vantorix::Debug {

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
    explicit AutoPlayer(uint64_t seed = 0);
    const char* moduleName() const override { return "autoplay"; }
    // Events pushed now take effect at the next input poll, at the start of the next frame.
    void AfterFrame() override;

    int taps() const { return m_Taps; }
    // The gate the bot is steering to, if any.
    eng::Component* target() const { return m_Target.get(); }

    int drags() const { return m_Drags; }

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
    int m_ZoneRank = -1;  // which catchable meter zone, by value from the best, this claim aims for

    static constexpr int kFinger = 0;
    bool m_FingerDown = false;
    glm::vec2 m_FingerPos{0.0f};
    int m_TapUpFrames = 0;       // frames until the tapping finger lifts
    double m_NextTapTime = 0;    // unscaled time of the next allowed tap
    int m_Taps = 0;
    bool m_HoldingClaim = false;  // the finger rests on the claim button until the moment comes
    int m_UpgradesThisVisit = 0;  // bought on the wait screen now shown
    bool m_OnWaitScreen = false;
    eng::Ref<eng::Component> m_Target;

    // What the bot looks at on the track, gathered from the scene now and then rather than on
    // every frame: a scene walk costs more than the rest of a frame of the game.
    void RefreshTrackObjects();
    std::vector<eng::Ref<eng::Component>> m_Gates, m_Hazards, m_Holders;
    int m_TrackObjectsAge = 1 << 20;  // frames since they were gathered
    long long m_TrackObjectsScene = -1;

    // The merge phase.
    int m_LastState = -1;
    double m_StateSince = 0;  // unscaled time the runner's phase last changed
    struct Drag {
        bool active = false;
        glm::vec3 from{0.0f}, to{0.0f};  // world points of the picked item and its partner
        int frame = 0;
        int itemsBefore = 0;
    } m_Drag;
    int m_Drags = 0;
    int m_FailedDrags = 0;
    double m_NextMergeTime = 0;
};

} // namespace Vantorix::Debug
