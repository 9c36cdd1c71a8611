/*
 * Fills the scene once with randomly placed boxes and spheres, then moves the spheres on each
 * physics step. The builder makes both kinds through one helper, which gives the object its
 * renderer and its counter; the builder then adds the trigger collider and, for spheres, the
 * mover. All counters add to one static total, so it covers the whole scene rather than one
 * object.
 */
#include "DenseBenchScene.h"

#include "platform/base/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(DenseBenchBuilder, "DenseBenchBuilder");
ENG_REGISTER_TYPE(DenseBenchMover, "DenseBenchMover");
ENG_REGISTER_TYPE(DenseBenchCounter, "DenseBenchCounter");

namespace {
// A drawn object at a random place along the stretch.
eng::GameObject* Place(const char* name, float halfWidth, float length, const glm::vec3& scale, eng::PrimitiveMesh mesh,
                       const eng::Color& colour) {
    eng::GameObject* go = eng::GameObject::Create(name);
    // The braces evaluate left to right, so x is drawn before z; swapping the two would change the
    // layout a seed gives.
    go->transform()->position({eng::Random::Range(-halfWidth, halfWidth), 1.0f, eng::Random::Range(0.0f, length)});
    go->transform()->localScale(scale);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->m_Mesh = mesh;
    eng::MaterialPropertyBlock block;
    block.SetColor("_BaseColor", colour);
    r->SetPropertyBlock(block);
    go->AddComponent<DenseBenchCounter>();
    return go;
}
} // namespace

void DenseBenchBuilder::OnFirstFrame() {
    // Unit colliders scaled by the transform: boxes of 2 x 2 x 0.5, spheres of radius 0.2.
    for (int i = 0; i < m_Boxes; ++i)
        Place("Box", m_HalfWidth, m_Length, {2.0f, 2.0f, 0.5f}, eng::PrimitiveMesh::Cube, {0.35f, 0.75f, 0.4f, 1.0f})
            ->AddComponent<eng::BoxCollider>()
            ->isTrigger(true);
    for (int i = 0; i < m_Spheres; ++i) {
        eng::GameObject* go = Place("Shot", m_HalfWidth, m_Length, glm::vec3(0.4f), eng::PrimitiveMesh::Sphere, {1.0f, 0.85f, 0.2f, 1.0f});
        go->AddComponent<eng::SphereCollider>()->isTrigger(true);
        auto* mover = go->AddComponent<DenseBenchMover>();
        mover->m_Speed = m_Speed;
        mover->m_Length = m_Length;
    }
}

void DenseBenchMover::OnPhysicsStep() {
    glm::vec3 p = transform()->position();
    p.z += m_Speed * eng::Time::fixedDeltaTime();
    // Subtracting the length keeps the overshoot: at speed 20 and a 0.02 s step, 399.8 becomes
    // 400.2 and wraps to 0.2, not to 0.
    if (p.z > m_Length) p.z -= m_Length;
    transform()->position(p);
}
