/*
 * Manages which materials a mesh renderer uses, which of them are its private copies, and what
 * colour, value and box result. m_Owned runs parallel to m_Materials and marks the private copies.
 * OwnMaterial sets a mark when it copies, the sharedMaterial setter clears it for slot 0, and
 * OnDestroy uses the marks to decide what to release. The Effective methods and bounds only read,
 * so they never cause a copy.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/assets/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::MeshRenderer, "MeshRenderer");
ENG_REGISTER_TYPE(eng::SkinnedMeshRenderer, "SkinnedMeshRenderer");

namespace eng {

Material* MeshRenderer::sharedMaterial() const { return m_Materials.empty() ? nullptr : m_Materials[0].get(); }

void MeshRenderer::sharedMaterial(Material* m) {
    if (m_Materials.empty()) m_Materials.emplace_back();
    m_Materials[0] = m;
    // Without this, material() would hand out the newly assigned shared asset as if it were a
    // private copy, and OnDestroy could release it.
    if (!m_Owned.empty()) m_Owned[0] = false;
}

std::vector<Material*> MeshRenderer::sharedMaterials() const {
    std::vector<Material*> out;
    for (auto& m : m_Materials) out.push_back(m.get());
    return out;
}

// Needs i below m_Materials.size(). The resize is there because the material list is public and
// may have changed length; added slots start as not owned. An empty slot stays unmarked and
// returns null, so a material put there later is still copied.
Material* MeshRenderer::OwnMaterial(size_t i) {
    m_Owned.resize(m_Materials.size(), false);
    Material* shared = m_Materials[i].get();
    if (shared && !m_Owned[i]) {
        m_Materials[i] = static_cast<Material*>(Resources::Instantiate(*shared, " (Instance)"));
        m_Owned[i] = true;
    }
    return m_Materials[i].get();
}

std::vector<Material*> MeshRenderer::materials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < m_Materials.size(); ++i) out.push_back(OwnMaterial(i));
    return out;
}

void MeshRenderer::OnDestroy() {
    for (size_t i = 0; i < m_Owned.size() && i < m_Materials.size(); ++i) {
        Material* copy = m_Materials[i].get();
        if (!m_Owned[i] || !copy) continue;
        m_Owned[i] = false;
        MeshRenderer* heir = nullptr;
        // Searches all live renderers, disabled ones included, since they may hold the same copy
        // too. The first one found takes over the mark and with it the duty to release; without
        // one, the copy is released here.
        for (MeshRenderer* r : MeshRenderer::All())
            if (r != this)
                for (size_t k = 0; k < r->m_Materials.size() && !heir; ++k)
                    if (r->m_Materials[k].get() == copy) {
                        heir = r;
                        r->m_Owned.resize(r->m_Materials.size(), false);
                        r->m_Owned[k] = true;
                    }
        if (!heir) Resources::Release(copy);
    }
}

Material* MeshRenderer::material() {
    // Read on every frame by some callers: slot 0 alone, without a list.
    return m_Materials.empty() ? nullptr : OwnMaterial(0);
}

Color MeshRenderer::EffectiveColor(const std::string& property, const Color& fallback) const {
    if (m_Block.HasColor(property)) return m_Block.GetColor(property);
    const Material* m = sharedMaterial();
    // Asking HasColor first keeps an absent property from being logged and counted as a missing
    // read. A material always has "_Color", so for that name the fallback applies only when slot 0
    // is empty.
    if (m && m->HasColor(property)) return m->GetColor(property);
    return fallback;
}

float MeshRenderer::EffectiveFloat(const std::string& property, float fallback) const {
    if (m_Block.HasFloat(property)) return m_Block.GetFloat(property);
    const Material* m = sharedMaterial();
    if (m && m->HasFloat(property)) return m->GetFloat(property);
    return fallback;
}

// Transforms the corners of the local box, not the vertices, so a turned mesh can get a box larger
// than itself: a sphere of diameter 1 turned 45 degrees about y measures about 1.41 in x and z.
Bounds MeshRenderer::bounds() const {
    const Bounds local = PrimitiveMeshData(m_Mesh).bounds;
    const glm::mat4 m = transform()->localToWorldMatrix();
    Bounds out;
    bool first = true;
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks min or max for one axis: i = 5 takes max x, min y, max z.
        const glm::vec3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                               (i & 4) ? local.max.z : local.min.z);
        const glm::vec3 w = glm::vec3(m * glm::vec4(corner, 1.0f));
        if (first) out.min = out.max = w;
        out.min = glm::min(out.min, w);
        out.max = glm::max(out.max, w);
        first = false;
    }
    return out;
}

} // namespace eng
