/*
 * Turns a touch by a runner's collider into an effect and a count. OnInteraction runs the base
 * reaction, looks for a Runner above the collider, hands it to the subclass's Affect, and on
 * success adds one to the run statistics under a name derived from the registered type.
 */
#include "runner_kit/BaseEffector.h"

#include "data/RunStats.h"
#include "platform/base/Log.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/Runner.h"

namespace Vantorix::RunnerGenerator {

void BaseEffector::OnInteraction(eng::Collider& _collider) {
    Interactable::OnInteraction(_collider);
    eng::GameObject* go = _collider.gameObject();
    Runner* runner = go ? go->GetComponentInParent<Runner>(true) : nullptr;
    if (!runner) return;
    if (!Affect(*runner)) return;
    const eng::TypeInfo* type = eng::TypeRegistry::Of(*this);
    std::string kind = type ? type->name : "Effector";
    // The 8 is the length of "Effector": "FlyEffector" is counted as "FlyPad".
    if (const auto at = kind.rfind("Effector"); at != std::string::npos) kind.replace(at, 8, "Pad");
    ++Vantorix::Data::RunStats::Get().padUses[kind];
}

const std::map<std::string, int>& BaseEffector::Uses() { return Vantorix::Data::RunStats::Get().padUses; }

void BaseEffector::MissingSystem(const Runner& _runner, const char* system) const {
    const eng::TypeInfo* type = eng::TypeRegistry::Of(*this);
    eng::Log::Error((type ? type->name : std::string("effector")) + " '" + gameObject()->name() + "': runner '" +
                    _runner.gameObject()->name() + "' has no " + system);
}

} // namespace Vantorix::RunnerGenerator
