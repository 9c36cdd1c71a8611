#pragma once
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

// Dresses a figure in the skin worn from the shop: its renderers take the skin's material, and
// the ones they were authored with come back while the worn skin brings none. It looks every
// frame, so a skin put on in the shop shows at once.
class FigureSkin : public eng::Component {
public:
    std::string m_Category = "Skins";
    std::vector<eng::Ref<eng::MeshRenderer>> m_Renderers;

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
        v("m_Category", m_Category);
        v("m_Renderers", m_Renderers);
    }
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }

    // The worn item's id as put on, empty when none is worn.
    const std::string& wornId() const { return m_WornId; }
    void Apply();

private:
    bool m_Applied = false;
    std::string m_WornId;
    eng::Material* m_WornMaterial = nullptr;
    std::vector<eng::Ref<eng::Material>> m_Authored; // slot 0 of each renderer, as made
};
