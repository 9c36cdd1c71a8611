/*
 * Spawns a copy of a template object when the feedback plays. Initialization may build a pool
 * beforehand; a play then takes an object from that pool, or instantiates one when there is no
 * pool, places it and raises OnSpawn. Position and rotation are resolved by two separate switches
 * over the same set of modes, so each can follow a different source.
 */
#include "feedbacks/VantorixFeedbackInstantiateObject.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/scene/Instantiate.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Feedbacks {

ENG_REGISTER_TYPE(VantorixFeedbackInstantiateObject, "VantorixFeedbackInstantiateObject",
                  "Vantorix.Feedbacks.VantorixFeedbackInstantiateObject");

namespace {
// Euler degrees each in 0 .. 360, as an orientation reads back.
glm::vec3 Wrapped(glm::vec3 e) {
    for (int a = 0; a < 3; ++a) {
        // fmod keeps the sign of its input, so a negative remainder is lifted by one turn: -450
        // becomes -90 and then 270.
        e[a] = std::fmod(e[a], 360.0f);
        if (e[a] < 0.0f) e[a] += 360.0f;
    }
    return e;
}
} // namespace

void VantorixFeedbackInstantiateObject::CustomInitialization(eng::GameObject*) {
    if (!Active || !VfxCreateObjectPool) return;
    // A repeated initialization takes down its earlier pooler first, or each one would leave
    // another pool object in the scene.
    if (Plugins::Pool::ObjectPooler* old = _objectPool.get()) {
        old->DestroyObjectPool();
        eng::Object::Destroy(old->gameObject());
    }
    _objectPool.reset();
    if (m_PoolName.empty()) m_PoolName = "FeedbackObjectPool";
    eng::GameObject* go = eng::GameObject::Create(m_PoolName);
    auto* pooler = go->AddComponent<Plugins::Pool::ObjectPooler>();
    pooler->ObjectToPool = TemplateToInstantiate;
    // The size comes from serialized data, so it is bounded: -3 gives 0 and 5000 gives 1000.
    pooler->PoolSize = std::clamp(VfxObjectPoolSize, 0, 1000);
    pooler->MutualizeWaitingPools = m_MutualizeWaitingPools;
    pooler->NestWaitingPool = m_NestWaitingPool;
    // The fill takes no arguments, so the settings above have to be in place before it.
    pooler->FillObjectPool();
    _objectPool = pooler;
}

void VantorixFeedbackInstantiateObject::CustomPlayFeedback(const glm::vec3& position, float) {
    if (!Active || !TemplateToInstantiate) return;
    // A mode that needs a reference it lacks is refused before anything is spawned.
    const bool needParent = PositionMode == PositionModes::LocalPosition || m_RotationMode == RotationModes::LocalPosition;
    const bool needTarget = PositionMode == PositionModes::Transform || m_RotationMode == RotationModes::Transform;
    if ((needParent && !m_Parent) || (needTarget && !TargetTransform)) {
        eng::Log::Error(gameObject()->name() + " (VantorixFeedbackInstantiateObject): the " +
                        std::string(needParent && !m_Parent ? "m_Parent" : "TargetTransform") +
                        " its position or rotation mode needs is not set");
        return;
    }
    eng::GameObject* spawned = nullptr;
    if (Plugins::Pool::ObjectPooler* pool = _objectPool.get()) {
        spawned = pool->GetPooledObject();
        // A pool with nothing to give spawns nothing; there is no fall back to instantiating.
        // Placing comes before activation, so code that runs on activation already finds the
        // object at its new place.
        if (spawned) {
            Place(spawned, position);
            spawned->SetActive(true);
        }
    } else {
        spawned = eng::Instantiate(TemplateToInstantiate.get());
        if (spawned) {
            // The parent is set before Place, so the position written there has the last word.
            if (eng::Transform* p = m_Parent.get()) spawned->transform()->SetParent(p, true);
            Place(spawned, position);
        }
    }
    _newGameObject = spawned;
    // Listeners are called with null when nothing could be spawned.
    OnSpawn.Invoke(spawned);
}

void VantorixFeedbackInstantiateObject::Place(eng::GameObject* go, const glm::vec3& position) {
    go->transform()->position(GetPosition(position));
    go->transform()->Rotate(GetRotation(m_TargetRotation));
}

// The offset is added in world axes in every mode. With the parent at (10, 0, 0) and an offset of
// (0, 2, 0), LocalPosition gives (10, 2, 0) however the parent is turned.
glm::vec3 VantorixFeedbackInstantiateObject::GetPosition(const glm::vec3& _position) const {
    glm::vec3 p = _position;
    switch (PositionMode) {
    case PositionModes::FeedbackPosition: p = transform()->position(); break;
    case PositionModes::Transform: p = TargetTransform ? TargetTransform->position() : _position; break;
    case PositionModes::WorldPosition: p = TargetPosition; break;
    case PositionModes::LocalPosition: p = m_Parent ? m_Parent->position() : _position; break;
    case PositionModes::Script: p = _position; break;
    }
    return p + VfxPositionOffset;
}

glm::vec3 VantorixFeedbackInstantiateObject::GetRotation(const glm::vec3& _rotation) const {
    switch (m_RotationMode) {
    case RotationModes::FeedbackPosition: return Wrapped(transform()->eulerAngles());
    case RotationModes::Transform: return TargetTransform ? Wrapped(TargetTransform->eulerAngles()) : _rotation;
    case RotationModes::WorldPosition: return m_TargetRotation;
    // Only the parent's angles are wrapped, not the sum: 350 plus 20 gives 370, which is the same
    // turn as 10.
    case RotationModes::LocalPosition: return m_Parent ? Wrapped(m_Parent->eulerAngles()) + m_TargetRotation : _rotation;
    case RotationModes::Script: return _rotation;
    }
    return _rotation;
}

} // namespace Vantorix::Feedbacks
