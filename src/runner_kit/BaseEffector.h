#pragma once
#include <map>
#include <string>

#include "runner_kit/Interactable.h"

namespace Vantorix::RunnerGenerator {

class Runner;

// A track object that makes a runner passing through it jump, fly or change speed.
class BaseEffector : public Interactable {
public:
    float m_EffectDuration = 1.0f; // seconds

    template <class V>
    void Fields(V& v) {
        Interactable::Fields(v);
        v("m_EffectDuration", m_EffectDuration);
    }
    // The interactable's feedback and hiding, then the effect on the runner the collider
    // belongs to; anything that is not part of a runner gets no effect.
    void OnInteraction(eng::Collider& _collider) override;

    // Times a pad of each kind ("JumpPad", "SpeedPad", "FlyPad") changed a runner's motion in
    // this run, for the run report (which takes differences).
    static const std::map<std::string, int>& Uses();

protected:
    // True when the runner's motion was changed (lifted, or given another speed).
    virtual bool Affect(Runner& _runner) = 0;
    // A runner without the system an effector drives is a content fault, logged once a touch.
    void MissingSystem(const Runner& _runner, const char* system) const;
};

} // namespace Vantorix::RunnerGenerator
