#pragma once
#include <vector>

#include "platform/base/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"

namespace eng {

class Transform;

// Draws a primitive mesh with a list of materials (one per sub-mesh; primitives have one).
// sharedMaterial() is the asset that many renderers use; material() gives this renderer its
// own copy on first use, so later edits touch only this renderer.
class MeshRenderer : public Component, public LiveList<MeshRenderer> {
public:
    PrimitiveMesh m_Mesh = PrimitiveMesh::Cube;
    std::vector<Ref<Material>> m_Materials;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;

    template <class V>
    void Fields(V& v) {
        v("m_Mesh", m_Mesh);
        v("m_Materials", m_Materials);
        v("m_CastShadows", m_CastShadows);
        v("m_ReceiveShadows", m_ReceiveShadows);
    }
    bool takesFrameHooks() const override { return false; }

    Material* sharedMaterial() const;
    void sharedMaterial(Material* m);
    std::vector<Material*> sharedMaterials() const;
    // This renderer's own copy of slot 0 (made on first call); null without a material.
    Material* material();
    std::vector<Material*> materials();

    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_Block = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = m_Block; }
    bool HasPropertyBlock() const { return !m_Block.isEmpty(); }
    const MaterialPropertyBlock& propertyBlock() const { return m_Block; }

    // What a backend draws: the block's value, else slot 0's, else the fallback.
    Color EffectiveColor(const std::string& property = "_Color", const Color& fallback = Color::white()) const;
    float EffectiveFloat(const std::string& property, float fallback = 0.0f) const;

    // World-space box around the mesh.
    Bounds bounds() const;

    // This renderer's own material copies go with it, unless another renderer was copied with
    // them: then that one keeps them.
    void OnDestroy() override;

private:
    // Slot i's material, copied for this renderer the first time.
    Material* OwnMaterial(size_t i);
    MaterialPropertyBlock m_Block;
    std::vector<bool> m_Owned; // slots that already hold this renderer's own copy
};

// Animated meshes are drawn as plain mesh renderers here.
class SkinnedMeshRenderer : public MeshRenderer {
public:
    Ref<Transform> m_RootBone;
    template <class V>
    void Fields(V& v) {
        MeshRenderer::Fields(v);
        v("m_RootBone", m_RootBone);
    }
};

} // namespace eng
