#pragma once
#include <string>
#include <vector>

#include "combat/IBuggyObstacleReaction.h"
#include "core/TagReactions.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "runner_kit/Runner.h"

class RunnerPlayer;

// The running character's trigger handler: turns the tag of whatever it touches into stats,
// phase changes and bumps, through one table from tag to reaction.
class RunnerCollisionController : public eng::Component, public IBuggyObstacleReaction {
public:
    eng::Ref<Vantorix::RunnerGenerator::Runner> _runner;
    // Played on every crash into an obstacle, barrier or enemy; optional.
    eng::Ref<eng::FeedbackPlayer> m_CrashFeedback;
    // While the runner cannot crash again its figure blinks: this many seconds shown, then as
    // many hidden.
    float m_BlinkInterval = 0.1f;

    template <class V>
    void Fields(V& v) {
        v("_runner", _runner);
        v("m_CrashFeedback", m_CrashFeedback);
        v("m_BlinkInterval", m_BlinkInterval);
    }
    bool takesFrameHooks() const override { return true; }
    void OnFrame() override;
    void OnDisable() override { EndGrace(); }
    void OnDestroy() override { EndGrace(); }
    // After a crash the runner is pushed back and then runs on for the tuning's
    // m_CrashGraceTime; until then it cannot crash again.
    bool inCrashGrace() const { return _inGrace; }
    // A level's runner starts the list of passed gates afresh.
    void OnCreate() override;
    void OnTriggerEntered(eng::Collider& other) override;
    void OnTriggerLeft(eng::Collider& other) override;
    // The high score, the win, both figures' weapons stopped and the crash years lost.
    void ReachBuggyObstacle() override;

private:
    Vantorix::RunnerGenerator::Runner* runner() const;
    RunnerPlayer* player() const;
    const Vantorix::Core::TagReactions& Reactions();
    void PassGate(eng::Collider& other);
    void EnterSimulation(eng::Collider& other);

    void CrashInto(eng::Collider& other);
    void EnterSpeedZone(eng::Collider& other);
    void CrossFinish();
    void CrashIntoEnemy(eng::Collider& other);
    void CompleteTrack();
    // False when the runner is still in the grace of the last crash: nothing happens.
    bool Crash(const std::string& tag);
    void EndGrace();
    void ShowFigure(bool shown);

    bool _inGrace = false;
    float _graceLeft = 0;
    float _blinkClock = 0;
    bool _figureShown = true;
    std::vector<eng::Ref<eng::MeshRenderer>> _hidden; // figure renderers the blink turned off
    Vantorix::Core::TagReactions _onEnter, _onLeave;
    bool _built = false;
};
