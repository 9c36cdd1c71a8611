/*
 * Reacts to colliders tagged "HandWeapon": entry passes the zone's value to the runner instance,
 * and exit calls its StartMove.
 */
#include "runner/SpeedChangerObstacle.h"

#include "platform/physics/Collider.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(SpeedChangerObstacle, "SpeedChangerObstacle");

using Vantorix::RunnerGenerator::Runner;

void SpeedChangerObstacle::OnFirstFrame() {
    // Zero counts as positive. The sign is read once, so a later change of value does not swap the
    // planes.
    const bool up = _speedChangeValue >= 0;
    if (auto* p = _positivePlane.get()) p->SetActive(up);
    if (auto* n = _negativePlane.get()) n->SetActive(!up);
}

void SpeedChangerObstacle::OnTriggerEntered(eng::Collider& other) {
    if (other.tag() != "HandWeapon") return;
    if (Runner* r = Runner::Instance()) r->SpeedObstacle(_speedChangeValue);
}

void SpeedChangerObstacle::OnTriggerLeft(eng::Collider& other) {
    if (other.tag() != "HandWeapon") return;
    if (Runner* r = Runner::Instance()) r->StartMove();
}
