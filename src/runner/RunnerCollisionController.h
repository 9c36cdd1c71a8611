#pragma once
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/Component.h"
#include "runner_kit/Runner.h"

// The running character's trigger handler: turns the tag of whatever it touches into stats,
// phase changes and bumps.
class RunnerCollisionController : public eng::Component {
public:
    eng::Ref<Vantorix::RunnerGenerator::Runner> _runner;
    // Played on every crash into an obstacle, barrier or enemy; optional.
    eng::Ref<eng::FeedbackPlayer> m_CrashFeedback;

    template <class V>
    void Fields(V& v) {
        v("_runner", _runner);
        v("m_CrashFeedback", m_CrashFeedback);
    }
    bool takesFrameHooks() const override { return false; }
    // A level's runner starts the list of passed gates afresh.
    void OnCreate() override { ClearPassedGates(); }
    void OnTriggerEntered(eng::Collider& other) override;
    void OnTriggerLeft(eng::Collider& other) override;

    // One gate passed by the character or, after the merge phase, by the exit figure's
    // weapons, in order; kept for the run report.
    struct PassedGate {
        std::string type;
        float value = 0;
    };
    static const std::vector<PassedGate>& passedGates();
    static void RecordPassedGate(const std::string& type, float value);
    static void ClearPassedGates();

private:
    Vantorix::RunnerGenerator::Runner* runner() const;
    void PassGate(eng::Collider& other);
    void Crash(const std::string& tag);
};
