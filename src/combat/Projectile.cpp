#include "combat/Projectile.h"

#include <string>

#include "combat/IDamagable.h"
#include "platform/physics/Collider.h"
#include "platform/pool/Pools.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(Projectile, "Projectile");

void Projectile::ResetFlight() {
    _ended = false;
    _distanceTraveled = 0;
    _transform = transform();
    _initialPosition = transform()->position();
}

// Pooled shots are placed before they are activated, and also moved right after: both hooks
// take the start point so the range counts from where the shot really left.
void Projectile::OnEnable() { ResetFlight(); }
void Projectile::OnFirstFrame() { ResetFlight(); }

void Projectile::OnPhysicsStep() {
    if (_ended) return;
    eng::Transform* t = transform();
    const glm::vec3 pos = t->position();
    _distanceTraveled = glm::distance(_initialPosition, pos);
    if (_maxRange <= _distanceTraveled) {
        ProjectileDestroy();
        return;
    }
    const glm::vec3 next = pos + t->forward() * _speed * eng::Time::fixedDeltaTime();
    if (eng::Rigidbody* rb = _rigidbody.get()) rb->MovePosition(next);
    else t->position(next);
}

void Projectile::OnTriggerEntered(eng::Collider& other) {
    if (_ended) return;
    const std::string& tag = other.tag();
    if (tag == "BuggyObstacle" || tag == "GateObstacle" || tag == "Enemy") {
        if (eng::GameObject* fx = m_ImpactFX.get()) eng::Pools::Spawn(fx, transform()->position());
        for (auto& c : other.gameObject()->components())
            if (auto* d = dynamic_cast<IDamagable*>(c.get())) {
                d->TakeDamage(_damage);
                break;
            }
        ProjectileDestroy();
    } else if (tag == "Gate" || tag == "RopeObstacle" || tag == "RopeCollectible" || tag == "SimulationEnter") {
        ProjectileDestroy();
    }
}

void Projectile::ProjectileDestroy() {
    if (_ended) return;
    _ended = true;
    if (eng::FeedbackPlayer* fb = _hitFeedback.get()) fb->PlayFeedbacks(transform()->position());
    // Back to the pool that made it; a shot placed by hand is only put away, never destroyed.
    if (eng::Pools::IsPoolMade(gameObject())) eng::Pools::Recycle(gameObject());
    else gameObject()->SetActive(false);
}
