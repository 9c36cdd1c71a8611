/*
 * Turns trigger contacts of the weapon model into game consequences, chosen by the other object's
 * tag. A "BuggyObstacle" completes the level and stops both shooters, while a runner or rope
 * obstacle or an enemy pushes the runner back. Each of these contacts also calls LoseCrashYears.
 * Singletons are looked up per contact, and a null one just drops its own effect.
 */
#include "combat/Weapon.h"

#include <string>

#include "combat/EnemyHealth.h"
#include "combat/PlayerIncrementalController.h"
#include "core/Logger.h"
#include "flow/GameManager.h"
#include "merge/SimulationExitPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner/HighScoreController.h"
#include "runner/RunnerPlayer.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Weapon, "Weapon");

using Vantorix::RunnerGenerator::Runner;

void Weapon::OnTriggerEntered(eng::Collider& other) {
    // An object carries one tag, so at most one of the blocks below runs; other tags have no
    // effect.
    const std::string& tag = other.tag();
    Runner* runner = Runner::Instance();
    if (tag == "BuggyObstacle") {
        if (auto* score = HighScoreController::Instance()) score->SetHighScore();
        if (auto* gm = Vantorix::Managers::GameManager::Instance()) gm->CompleteLevel();
        if (RunnerPlayer* rp = runner ? Runner::Get<RunnerPlayer>(runner->m_RunnerPlayer) : nullptr) rp->StopFiring();
        PlayerIncrementalController::LoseCrashYears();
        if (auto* figure = SimulationExitPlayer::OfRunner()) figure->StopFiring();
    }
    if (tag == "RunnerObstacle" || tag == "RopeObstacle") {
        if (runner) runner->BackwardMovement();
        PlayerIncrementalController::LoseCrashYears();
    }
    if (tag == "Enemy") {
        // Looked up before anything else happens, so an object without enemy health costs neither
        // the push back nor the LoseCrashYears call.
        auto* enemy = other.gameObject()->GetComponent<EnemyHealth>();
        if (!enemy) {
            Vantorix::Core::Logger::LogWarning("Weapon", "\"" + other.gameObject()->name() +
                                                             "\" is tagged \"Enemy\" but has no enemy health; the contact is ignored");
            return;
        }
        if (runner) runner->BackwardMovement();
        enemy->BumpEnemy();
        PlayerIncrementalController::LoseCrashYears();
    }
}
