#include "platform/app/SceneDrawer.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"

namespace eng {

namespace {
// Shadows fall on the track surface, which content keeps at height 0.
constexpr float kGroundY = 0.02f;

glm::vec4 RendererColor(const MeshRenderer& r) {
    const Color base = r.EffectiveColor("_Color", Color::white());
    return r.EffectiveColor("_BaseColor", base).vec();
}
} // namespace

bool SceneDrawer::Init(std::string* error) { return m_Renderer.Init(error); }

void SceneDrawer::Draw(int width, int height) {
    (void)width;
    (void)height;
    std::vector<Camera*> cameras;
    for (Camera* c : Camera::All())
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->m_Depth < b->m_Depth; });
    for (Camera* c : cameras) {
        switch (c->m_ClearFlags) {
            case Camera::ClearFlags::Skybox:
            case Camera::ClearFlags::SolidColor: {
                const Color bg = c->m_BackgroundColor;
                glClearColor(bg.r, bg.g, bg.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            }
            case Camera::ClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case Camera::ClearFlags::Nothing:
                break;
        }
        c->Render([this](Camera& cam) { DrawWith(cam); });
    }
}

void SceneDrawer::DrawWith(Camera& camera) {
    GlRenderer::Frame f;
    f.view = camera.worldToCameraMatrix();
    f.projection = camera.projectionMatrix();
    f.cameraPosition = camera.transform()->position();
    const Color amb = RenderSettings::ambientLight();
    f.ambient = {amb.r, amb.g, amb.b};
    f.fog = RenderSettings::fog();
    const Color fc = RenderSettings::fogColor();
    f.fogColor = {fc.r, fc.g, fc.b};
    f.fogStart = RenderSettings::fogStartDistance();
    f.fogEnd = RenderSettings::fogEndDistance();
    for (Light* l : Light::All()) {
        if (!l->isActiveAndEnabled() || f.lightCount >= 4) continue;
        const Color c = l->color() * l->intensity();
        glm::vec3 dir = l->transform()->forward();
        if (l->m_Type != Light::Type::Directional) dir = glm::normalize(-l->transform()->position() + glm::vec3(0, -1e-3f, 0));
        f.lights[static_cast<size_t>(f.lightCount++)] = {dir, {c.r, c.g, c.b}};
    }
    m_Renderer.Begin(f);
    const unsigned mask = static_cast<unsigned>(camera.m_CullingMask);
    auto visible = [mask](const Component& c) { return (mask >> c.gameObject()->layer()) & 1u; };

    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->isActiveAndEnabled() || r->m_Mesh == PrimitiveMesh::None || !visible(*r)) continue;
        m_Renderer.DrawMesh(r->m_Mesh, r->transform()->localToWorldMatrix(), RendererColor(*r));
    }
    for (MeshRenderer* r : MeshRenderer::All()) {
        if (!r->isActiveAndEnabled() || !r->m_CastShadows || r->m_Mesh == PrimitiveMesh::None || !visible(*r)) continue;
        const Bounds b = r->bounds();
        if (b.min.y < kGroundY - 0.5f) continue;  // below the track: no shadow to show
        const glm::vec3 size = b.size();
        const float radius = 0.45f * std::max(size.x, size.z);
        if (radius <= 0.01f || radius > 4.0f) continue;
        m_Renderer.DrawShadow({b.center().x, kGroundY, b.center().z}, radius);
    }
    for (LineRenderer* l : LineRenderer::All()) {
        if (!l->isActiveAndEnabled() || l->positionCount() < 2 || !visible(*l)) continue;
        m_Line = l->WorldPositions();
        if (l->m_Loop) m_Line.push_back(m_Line.front());
        m_Renderer.DrawLines(m_Line, l->m_StartColor.vec());
    }
    m_Sprites.clear();
    for (ParticleSystem* p : ParticleSystem::All()) {
        if (!p->isActiveAndEnabled() || p->particleCount() == 0 || !visible(*p)) continue;
        const bool local = p->m_SimulationSpace == ParticleSystem::SimulationSpace::Local;
        Transform* emitter = local ? p->emitterTransform() : nullptr;
        const glm::mat4 m = emitter ? emitter->localToWorldMatrix() : glm::mat4(1.0f);
        for (const Particle& q : p->particles()) {
            const glm::vec3 pos = emitter ? glm::vec3(m * glm::vec4(q.position, 1.0f)) : q.position;
            m_Sprites.push_back({pos, q.size, q.color.vec()});
        }
    }
    m_Renderer.DrawSprites(m_Sprites);
    m_Renderer.End();
}

} // namespace eng
