/*
 * Runs a barrier of loose pieces that keeps the gate behind it closed until enough hits have
 * landed. OnFirstFrame shows the pieces and closes the gate, TakeDamage counts the hits down and
 * opens it, and OnTriggerEntered handles a runner who walks into the barrier instead. Both endings
 * disable the component and throw the pieces off through KnockOff.
 */
#include "runner/GateObstacle.h"

#include <algorithm>

#include "data/TrackTally.h"
#include "platform/base/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(GateObstacle, "GateObstacle");

void GateObstacle::OnFirstFrame() {
    for (auto& piece : _obstacleList)
        if (auto* go = piece.get()) go->SetActive(false);
    // A hit count of 5 with 3 pieces shows 3, and a negative count shows none; _hitCount itself
    // keeps its value.
    const int shown = std::clamp(_hitCount, 0, static_cast<int>(_obstacleList.size()));
    for (int i = 0; i < shown; ++i) {
        if (auto* go = _obstacleList[static_cast<size_t>(i)].get()) go->SetActive(true);
        _openedBarriersList.push_back(_obstacleList[static_cast<size_t>(i)]);
    }
    // The gate behind counts only once the barrier is shot away.
    if (_hitCount > 0) {
        if (auto* gate = m_GateCollider.get()) gate->enabled(false);
    }
}

void GateObstacle::KnockOff(eng::GameObject* piece) {
    // A piece knocked off earlier may be gone by now.
    if (!piece) return;
    if (auto* rb = piece->GetComponent<eng::Rigidbody>()) {
        rb->isKinematic(false);
        rb->AddForce(_force, eng::ForceMode::Impulse);
        rb->AddTorque(_torque, eng::ForceMode::Impulse);
    }
    // Detached so the flying piece no longer depends on the barrier's transform during its last 3
    // seconds.
    piece->transform()->SetParent(nullptr, true);
    eng::Object::Destroy(piece, 3.0f);
}

void GateObstacle::TakeDamage(float) {
    // Two shots can land in one step; the barrier breaks once.
    if (_broken) return;
    // Each hit takes off one, whatever damage it carries. From 3, the first two hits each pick a
    // random piece and the third breaks the barrier.
    _hitCount -= 1;
    if (auto* fb = _damageTakenInteractionFeedback.get()) fb->PlayFeedbacks(transform()->position());
    if (_hitCount > 0) {
        if (!_openedBarriersList.empty()) {
            const int pick = eng::Random::Range(0, static_cast<int>(_openedBarriersList.size()));
            KnockOff(_openedBarriersList[static_cast<size_t>(pick)].get());
        }
        return;
    }
    _broken = true;
    ++TrackTally::Get().barriersBroken;
    if (auto* c = _obstacleCollider.get()) c->enabled(false);
    if (auto* gate = m_GateCollider.get()) gate->enabled(true);
    enabled(false);
    for (auto& piece : _openedBarriersList) KnockOff(piece.get());
}

void GateObstacle::OnTriggerEntered(eng::Collider& other) {
    if (_broken || !enabled() || other.tag() != "Runner") return;
    for (auto& piece : _openedBarriersList) {
        eng::GameObject* go = piece.get();
        auto* rb = go ? go->GetComponent<eng::Rigidbody>() : nullptr;
        // KnockOff clears the kinematic flag, so a piece still kinematic has not been thrown yet
        // and gets its push only once.
        if (rb && rb->isKinematic()) KnockOff(go);
    }
    // Only the barrier's own collider goes off here. The gate's stays as it was, so running
    // through the barrier does not open the gate as shooting it does.
    if (auto* c = _obstacleCollider.get()) c->enabled(false);
    if (auto* fb = _runnerInteractionFeedback.get()) fb->PlayFeedbacks(transform()->position());
    enabled(false);
}
