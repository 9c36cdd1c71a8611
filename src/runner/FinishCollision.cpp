#include "runner/FinishCollision.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(FinishCollision, "FinishCollision");

using Vantorix::RunnerGenerator::Runner;

void FinishCollision::OnTriggerEntered(eng::Collider& other) {
    if (other.tag() != "HandWeapon") return;
    if (Runner* r = Runner::Instance()) r->SetState(GameState::BuggyLevel);
    // The high-score measurement starts here once the ending stretch has its score keeper.
    if (auto* c = gameObject()->GetComponent<eng::Collider>()) c->enabled(false);
}
