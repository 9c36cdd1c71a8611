#pragma once
#include <glm/glm.hpp>

#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

// A pooled shot: flies straight along its own forward, expires after its range, damages what it
// hits and goes back to the pool.
class Projectile : public eng::Component {
public:
    float _speed = 10;
    float _maxRange = 10;
    float _distanceTraveled = 0;
    glm::vec3 _initialPosition{0.0f};
    float _damage = 1;
    eng::Ref<eng::Transform> _transform;
    eng::Ref<eng::FeedbackPlayer> _hitFeedback;
    eng::Ref<eng::FeedbackPlayer> _spawnFeedback;
    eng::Ref<eng::Rigidbody> _rigidbody;
    eng::Ref<eng::GameObject> m_ImpactFX;

    template <class V>
    void Fields(V& v) {
        v("_speed", _speed);
        v("_maxRange", _maxRange);
        v("_distanceTraveled", _distanceTraveled);
        v("_initialPosition", _initialPosition);
        v("_damage", _damage);
        v("_transform", _transform);
        v("_hitFeedback", _hitFeedback);
        v("_spawnFeedback", _spawnFeedback);
        v("_rigidbody", _rigidbody);
        v("m_ImpactFX", m_ImpactFX);
    }

    void OnEnable() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnTriggerEntered(eng::Collider& other) override;

    void Setup(float range, float speed) {
        _maxRange = range;
        _speed = speed;
    }
    void ProjectileDestroy();
    bool isLive() const { return !_ended; }

private:
    void ResetFlight();
    // A shot ends once per spawn even when two triggers report it in one step.
    bool _ended = false;
};
