#include "combat/Weapon.h"

#include <string>

#include "combat/PlayerIncrementalController.h"
#include "data/RemoteVariables.h"
#include "flow/GameManager.h"
#include "merge/SimulationExitPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner/RunnerPlayer.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Weapon, "Weapon");

using Vantorix::RunnerGenerator::Runner;

namespace {
void LoseCrashYears() {
    auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
    const int crash = rv ? rv->m_Parameters.m_ObstacleCrashYear : 15;
    if (auto* stats = PlayerIncrementalController::Instance()) stats->GateInteracted(EGateType::Year, static_cast<float>(-crash));
}
} // namespace

void Weapon::OnTriggerEntered(eng::Collider& other) {
    const std::string& tag = other.tag();
    Runner* runner = Runner::Instance();
    if (tag == "BuggyObstacle") {
        // The high score and the exit figure's firing belong to the ending stretch.
        if (auto* gm = Vantorix::Managers::GameManager::Instance()) gm->CompleteLevel();
        if (RunnerPlayer* rp = runner ? Runner::Get<RunnerPlayer>(runner->m_RunnerPlayer) : nullptr) rp->StopFiring();
        LoseCrashYears();
        if (auto* figure = runner ? Runner::Get<SimulationExitPlayer>(runner->m_SimulationExitPlayer) : nullptr) figure->StopFiring();
        if (auto* figure = SimulationExitPlayer::Instance()) figure->StopFiring();
    }
    if (tag == "RunnerObstacle" || tag == "RopeObstacle") {
        if (runner) runner->BackwardMovement();
        LoseCrashYears();
    }
    if (tag == "Enemy") {
        if (runner) runner->BackwardMovement();
        LoseCrashYears();
    }
}
