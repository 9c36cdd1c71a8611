/*
 * Reacts when the weapon model touches a trigger, choosing by the other object's tag. A buggy
 * obstacle is passed to the runner's collision controller, while runner and rope obstacles call
 * for backward movement and the loss of crash years. An enemy does the same and is bumped as well.
 */
#include "combat/Weapon.h"

#include <string>

#include "combat/EnemyHealth.h"
#include "combat/IBuggyObstacleReaction.h"
#include "combat/PlayerIncrementalController.h"
#include "core/Logger.h"
#include "platform/physics/Collider.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Weapon, "Weapon");

using Vantorix::RunnerGenerator::Runner;

void Weapon::OnTriggerEntered(eng::Collider& other) {
    const std::string& tag = other.tag();
    Runner* runner = Runner::Instance();
    if (tag == "BuggyObstacle") {
        // The run ends as when the runner itself gets there.
        if (auto* end = runner ? Runner::Get<IBuggyObstacleReaction>(runner->m_RunnerCollisionController) : nullptr)
            end->ReachBuggyObstacle();
    }
    if (tag == "RunnerObstacle" || tag == "RopeObstacle") {
        if (runner) runner->BackwardMovement();
        PlayerIncrementalController::LoseCrashYears();
    }
    if (tag == "Enemy") {
        // Looked up before any reaction, so an object with the tag but no EnemyHealth neither
        // moves the runner back nor costs years.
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
