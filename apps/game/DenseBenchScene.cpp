/*
 * Builds the benchmark objects on the builder's first frame and steps the spheres along z
 * afterwards. Each object is placed and scaled, then given its trigger collider and counter, and
 * painted last; spheres also get a mover before their counter.
 */
#include "DenseBenchScene.h"

#include "platform/core/Random.h"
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
void Paint(eng::GameObject* go, eng::PrimitiveMesh mesh, const eng::Color& colour) {
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->m_Mesh = mesh;
    eng::MaterialPropertyBlock block;
    block.SetColor("_BaseColor", colour);
    r->SetPropertyBlock(block);
}
} // namespace

void DenseBenchBuilder::OnFirstFrame() {
    using eng::Random;
    // Each box takes two random values, x and then z, before the first sphere is placed. Changing
    // m_Boxes therefore moves the spheres too, even with the same seed.
    for (int i = 0; i < m_Boxes; ++i) {
        eng::GameObject* go = eng::GameObject::Create("Box");
        go->transform()->position({Random::Range(-m_HalfWidth, m_HalfWidth), 1.0f, Random::Range(0.0f, m_Length)});
        go->transform()->localScale({2.0f, 2.0f, 0.5f});
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->isTrigger(true);
        go->AddComponent<DenseBenchCounter>();
        Paint(go, eng::PrimitiveMesh::Cube, eng::Color{0.35f, 0.75f, 0.4f, 1.0f});
    }
    for (int i = 0; i < m_Spheres; ++i) {
        eng::GameObject* go = eng::GameObject::Create("Shot");
        go->transform()->position({Random::Range(-m_HalfWidth, m_HalfWidth), 1.0f, Random::Range(0.0f, m_Length)});
        go->transform()->localScale({0.4f, 0.4f, 0.4f});
        auto* sphere = go->AddComponent<eng::SphereCollider>();
        sphere->isTrigger(true);
        auto* mover = go->AddComponent<DenseBenchMover>();
        // Replaces the mover's own defaults. The values are copied once, so a later change to the
        // builder does not reach spheres already made.
        mover->m_Speed = m_Speed;
        mover->m_Length = m_Length;
        go->AddComponent<DenseBenchCounter>();
        Paint(go, eng::PrimitiveMesh::Sphere, eng::Color{1.0f, 0.85f, 0.2f, 1.0f});
    }
}

void DenseBenchMover::OnPhysicsStep() {
    glm::vec3 p = transform()->position();
    p.z += m_Speed * eng::Time::fixedDeltaTime();
    // One subtraction is enough only while a single step is shorter than m_Length; a sphere
    // exactly at m_Length is left there until the next step.
    if (p.z > m_Length) p.z -= m_Length;
    transform()->position(p);
}
