/*
 * Declares a barrier that takes damage as a count of shots and holds a gate's collider shut until
 * the count runs out.
 */
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "combat/IDamagable.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

// A breakable barrier in front of a weapon gate: every shot knocks a piece off, the last one
// opens the gate; running into it only bumps the character back.
class GateObstacle : public eng::Component, public IDamagable {
public:
    // Shots left, and at the start also the number of pieces shown. With 3, the first two shots
    // each pick a piece and the third breaks the barrier.
    int _hitCount = 3;
    std::vector<eng::Ref<eng::GameObject>> _obstacleList;
    // Filled on the first frame with the pieces shown. Entries stay after a piece is knocked off,
    // so a reference may be empty when read.
    std::vector<eng::Ref<eng::GameObject>> _openedBarriersList;
    glm::vec3 _force{0.0f};
    glm::vec3 _torque{0.0f};
    eng::Ref<eng::BoxCollider> _obstacleCollider;
    eng::Ref<eng::FeedbackPlayer> _runnerInteractionFeedback;
    eng::Ref<eng::FeedbackPlayer> _damageTakenInteractionFeedback;
    // Disabled on the first frame if shots are needed, and enabled again by the breaking shot.
    eng::Ref<eng::Collider> m_GateCollider;

    template <class V>
    void Fields(V& v) {
        v("_hitCount", _hitCount);
        v("_obstacleList", _obstacleList);
        v("_openedBarriersList", _openedBarriersList);
        v("_force", _force);
        v("_torque", _torque);
        v("_obstacleCollider", _obstacleCollider);
        v("_runnerInteractionFeedback", _runnerInteractionFeedback);
        v("_damageTakenInteractionFeedback", _damageTakenInteractionFeedback);
        v("m_GateCollider", m_GateCollider);
    }
    bool takesFrameHooks() const override { return true; }
    void OnFirstFrame() override;
    void OnTriggerEntered(eng::Collider& other) override;

    // The amount is ignored: each call counts as one shot.
    void TakeDamage(float damageAmount) override;
    bool isBroken() const { return _broken; }

private:
    void KnockOff(eng::GameObject* piece);
    // Set by the last shot only, not by a runner's contact.
    bool _broken = false;
};
