/*
 * Passes the runner found above a touching collider to the subclass's Affect, and gives subclasses
 * a common error message.
 */
#include "runner_kit/BaseEffector.h"

#include "platform/base/Log.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/Runner.h"

namespace Vantorix::RunnerGenerator {

void BaseEffector::OnInteraction(eng::Collider& _collider) {
    // The base step comes before the runner check, so it also happens for colliders that belong to
    // no runner.
    Interactable::OnInteraction(_collider);
    eng::GameObject* go = _collider.gameObject();
    Runner* runner = go ? go->GetComponentInParent<Runner>(true) : nullptr;
    if (!runner) return;
    Affect(*runner);
}

void BaseEffector::MissingSystem(const Runner& _runner, const char* system) const {
    const eng::TypeInfo* type = eng::TypeRegistry::Of(*this);
    eng::Log::Error((type ? type->name : std::string("effector")) + " '" + gameObject()->name() + "': runner '" +
                    _runner.gameObject()->name() + "' has no " + system);
}

} // namespace Vantorix::RunnerGenerator
