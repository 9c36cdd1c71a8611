#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/RuntimeModule.h"

namespace eng {

class Collider;
class Rigidbody;
struct PhysicsWorldImpl;

// The 3D physics world of a runtime: colliders register while enabled, the world steps at
// the fixed rate after the components' physics-step hooks and then sends the trigger and
// contact notifications of that step. It also holds the physics settings (layer matrix,
// gravity, ignored pairs), so each runtime starts from the defaults.
class PhysicsWorld : public RuntimeModule {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    const char* moduleName() const override { return "physics"; }
    FramePhase phase() const override { return FramePhase::Physics; }
    void PhysicsStep(float dt) override;
    void ComponentDestroyed(Component& c) override;
    void Shutdown() override;

    // The world of the current runtime, made on first use; null without a runtime.
    static PhysicsWorld* Get();
    // Does not create one.
    static PhysicsWorld* Find();

    void Register(Collider& c);
    void Unregister(Collider& c);
    void RebuildShape(Collider& c);
    void RigidbodyChanged(Rigidbody& rb);
    // Moves the bodies whose transforms were set since they were last synced (the change mark).
    void SyncTransforms();

    size_t colliderCount() const;
    size_t overlapCount() const;

private:
    friend struct PhysicsWorldImpl;
    std::unique_ptr<PhysicsWorldImpl> m_Impl;
};

} // namespace eng
