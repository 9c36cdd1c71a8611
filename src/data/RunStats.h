#pragma once
#include <map>
#include <string>
#include <vector>

#include "data/TrackTally.h"
#include "platform/scene/RuntimeModule.h"

namespace Vantorix::Data {

// What a run has done so far, for the run report: kept by the runtime, so that a new runtime
// (a new game, or a test) starts from nothing.
class RunStats : public eng::RuntimeModule {
public:
    const char* moduleName() const override { return "run stats"; }
    // No frame hooks of its own: its place only sets when it is shut down.
    eng::FramePhase phase() const override { return eng::FramePhase::GameHooks; }

    // One gate passed by the character or, after the merge phase, by the exit figure's weapons.
    struct PassedGate {
        std::string type;
        float value = 0;
    };

    TrackTally track;
    int enemiesKilled = 0;
    std::vector<PassedGate> passedGates; // in order; a level's runner starts it afresh
    // Times a pad of each kind ("JumpPad", "SpeedPad", "FlyPad") changed a runner's motion.
    std::map<std::string, int> padUses;

    // The current runtime's; throws without one.
    static RunStats& Get();
};

} // namespace Vantorix::Data
