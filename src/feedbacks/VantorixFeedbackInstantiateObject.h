/*
 * Declares a feedback whose serialized settings choose what to spawn, where, and whether to draw
 * from a pool. The initialization hook turns the pool settings into a pooler, and each play
 * resolves position and rotation through two virtual getters that a subclass can replace.
 */
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/feedback/Feedback.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UIEvent.h"
#include "pooling/ObjectPooler.h"

namespace Vantorix::Feedbacks {

// Spawns a copy of a template (an effect, say) at a chosen place and turn, made anew or taken
// from a small pool of its own, and reports each spawned object through OnSpawn.
class VantorixFeedbackInstantiateObject : public eng::Feedback {
public:
    // FeedbackPosition follows this feedback's own transform, Transform follows TargetTransform,
    // WorldPosition uses the fixed values, LocalPosition starts from m_Parent and Script takes
    // what the getter is passed. For rotation that is m_TargetRotation, so Script and
    // WorldPosition give the same turn.
    enum class PositionModes { FeedbackPosition, Transform, WorldPosition, LocalPosition, Script };
    using RotationModes = PositionModes;

    eng::Ref<eng::GameObject> TemplateToInstantiate;
    // Also becomes the parent of copies made without a pool; pooled objects are not attached to it
    // by a play.
    eng::Ref<eng::Transform> m_Parent;
    PositionModes PositionMode = PositionModes::FeedbackPosition;
    RotationModes m_RotationMode = RotationModes::FeedbackPosition;
    eng::Ref<eng::Transform> TargetTransform;
    glm::vec3 TargetPosition{0.0f};
    glm::vec3 m_TargetRotation{0.0f};
    glm::vec3 VfxPositionOffset{0.0f};
    bool VfxCreateObjectPool = false;
    int VfxObjectPoolSize = 5;
    bool m_MutualizeWaitingPools = false;
    // Left empty, it is filled with "FeedbackObjectPool" when the pool is built.
    std::string m_PoolName;
    bool m_NestWaitingPool = true;
    eng::Event<eng::GameObject*> OnSpawn;

    // The strings are the keys of the stored values, so renaming one cuts the field off from data
    // saved under the old key.
    template <class V>
    void Fields(V& v) {
        eng::Feedback::Fields(v);
        v("TemplateToInstantiate", TemplateToInstantiate);
        v("m_Parent", m_Parent);
        v("PositionMode", PositionMode);
        v("m_RotationMode", m_RotationMode);
        v("TargetTransform", TargetTransform);
        v("TargetPosition", TargetPosition);
        v("m_TargetRotation", m_TargetRotation);
        v("VfxPositionOffset", VfxPositionOffset);
        v("VfxCreateObjectPool", VfxCreateObjectPool);
        v("VfxObjectPoolSize", VfxObjectPoolSize);
        v("m_MutualizeWaitingPools", m_MutualizeWaitingPools);
        v("m_PoolName", m_PoolName);
        v("m_NestWaitingPool", m_NestWaitingPool);
    }

    Vantorix::Plugins::Pool::ObjectPooler* pool() const { return _objectPool.get(); }
    // Null after a play that got no object; a play refused for a missing reference leaves the
    // earlier one in place.
    eng::GameObject* lastSpawned() const { return _newGameObject.get(); }

protected:
    void CustomInitialization(eng::GameObject* owner) override;
    void CustomPlayFeedback(const glm::vec3& position, float intensity) override;

    virtual glm::vec3 GetPosition(const glm::vec3& _position) const;
    virtual glm::vec3 GetRotation(const glm::vec3& _rotation) const;

private:
    void Place(eng::GameObject* go, const glm::vec3& position);

    eng::Ref<Vantorix::Plugins::Pool::ObjectPooler> _objectPool;
    eng::Ref<eng::GameObject> _newGameObject;
};

ENG_ENUM_NAMES(VantorixFeedbackInstantiateObject::PositionModes, FeedbackPosition, Transform, WorldPosition, LocalPosition, Script)

} // namespace Vantorix::Feedbacks
