/*
 * Starts the bonus stretch when a "HandWeapon" collider enters, moving the runner to its new state
 * and starting the distance measurement.
 */
#include "runner/FinishCollision.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner/HighScoreController.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(FinishCollision, "FinishCollision");

using Vantorix::RunnerGenerator::Runner;

void FinishCollision::OnTriggerEntered(eng::Collider& other) {
    if (other.tag() != "HandWeapon") return;
    Runner* r = Runner::Instance();
    if (r) r->SetState(GameState::BuggyLevel);
    if (auto* score = HighScoreController::Instance(); score && r) score->StartMeasuring(r->transform());
    // Switching off its own collider keeps later weapon contacts from starting the stretch again,
    // and happens even without a runner.
    if (auto* c = gameObject()->GetComponent<eng::Collider>()) c->enabled(false);
}
