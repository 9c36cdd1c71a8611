/*
 * Draws a trail from a short history of positions and a pool of cube slabs. Each Follow tops up
 * the pool, records the position once the object has moved a full spacing, drops the oldest
 * points, then stretches one slab between each pair of neighbouring points. Slabs without a pair
 * are switched off, not destroyed.
 */
#include "runner/TrailRibbon.h"

#include <algorithm>
#include <cmath>

#include "platform/base/MathUtil.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(TrailRibbon, "TrailRibbon");

namespace {
constexpr int kMaxSegments = 64;

bool Finite(const glm::vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
float Positive(float v, float fallback) { return std::isfinite(v) && v > 0 ? v : fallback; }
} // namespace

void TrailRibbon::OnEnable() {
    m_Points.clear();
    MakeSlabs();
    Follow();
}

// Only ever adds slabs: a lower m_Segments set later leaves those already made in use.
void TrailRibbon::MakeSlabs() {
    const size_t wanted = static_cast<size_t>(std::clamp(m_Segments, 0, kMaxSegments));
    while (m_Slabs.size() < wanted) {
        eng::GameObject* go = eng::GameObject::Create("Slab" + std::to_string(m_Slabs.size()), transform());
        auto* r = go->AddComponent<eng::MeshRenderer>();
        r->m_Mesh = eng::PrimitiveMesh::Cube;
        r->m_CastShadows = false;
        m_Slabs.emplace_back(r);
    }
}

void TrailRibbon::Follow() {
    MakeSlabs();
    const glm::vec3 now = transform()->position();
    if (!Finite(now)) return;
    const float spacing = Positive(m_Spacing, 0.35f);
    // At the default spacing of 0.35, a move of more than 1.4 in one call clears the path, so no
    // slab is stretched across the gap.
    if (!m_Points.empty() && glm::length(now - m_Points.front()) > 4.0f * spacing) m_Points.clear();
    if (m_Points.empty() || glm::length(now - m_Points.front()) >= spacing) m_Points.push_front(now);
    while (m_Points.size() > m_Slabs.size() + 1) m_Points.pop_back();

    const eng::Color base = m_Material ? m_Material->color() : eng::Color::white();
    const float alpha = std::isfinite(m_Alpha) ? std::clamp(m_Alpha, 0.0f, 1.0f) : 0.85f;
    const glm::vec3 parentScale = transform()->lossyScale();
    const float n = static_cast<float>(std::max<size_t>(1, m_Slabs.size()));
    for (size_t i = 0; i < m_Slabs.size(); ++i) {
        eng::MeshRenderer* r = m_Slabs[i].get();
        if (!r) continue;
        // Slab i runs from point i (the object itself for the first) to point i + 1.
        const glm::vec3 a = i == 0 ? now : (i < m_Points.size() ? m_Points[i] : now);
        const bool has = i + 1 < m_Points.size();
        const glm::vec3 b = has ? m_Points[i + 1] : a;
        glm::vec3 d = a - b;
        // Slabs lie level: height differences count neither for length nor for direction.
        d.y = 0;
        const float length = glm::length(d);
        // The length test also guards the division by length below, which would give NaN for two
        // points at the same place.
        r->enabled(has && length > 1e-3f);
        if (!r->enabled()) continue;
        // With 12 slabs the fade is 1 for the first and 1/12 for the last; width goes from full to
        // about 0.40 of it.
        const float fade = 1.0f - static_cast<float>(i) / n;
        r->sharedMaterial(m_Material.get());
        eng::MaterialPropertyBlock block;
        block.SetColor("_Color", eng::Color(base.r, base.g, base.b, base.a * alpha * fade));
        r->SetPropertyBlock(block);
        eng::Transform* t = r->transform();
        t->position((a + b) * 0.5f);
        t->rotation(eng::LookRotation(d / length));
        const glm::vec3 size(Positive(m_Width, 0.45f) * (0.35f + 0.65f * fade), Positive(m_Thickness, 0.02f), length);
        auto safe = [](float s) { return std::abs(s) > 1e-6f && std::isfinite(s) ? s : 1.0f; };
        // Slabs are children of this object, so its world scale is divided out to keep their size
        // in world units; a near-zero axis counts as 1.
        t->localScale(size / glm::vec3(safe(parentScale.x), safe(parentScale.y), safe(parentScale.z)));
    }
}
