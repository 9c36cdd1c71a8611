/*
 * Swaps the renderers between the worn shop item's material and their own, touching them only when
 * the worn item or its material has changed.
 */
#include "runner/FigureSkin.h"

#include "data/ShopData.h"
#include "data/ShopEquipment.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(FigureSkin, "FigureSkin");

void FigureSkin::Apply() {
    if (m_Authored.size() != m_Renderers.size()) {
        m_Authored.clear();
        // Read before the first swap, because afterwards sharedMaterial would return the skin.
        for (const auto& r : m_Renderers) m_Authored.emplace_back(r ? r->sharedMaterial() : nullptr);
    }
    const Vantorix::Data::ShopItem* item = Vantorix::Data::ShopEquipment::Worn(m_Category);
    eng::Material* material = item ? item->m_Material.get() : nullptr;
    const std::string id = item ? item->m_StaticData.m_Id : std::string();
    // With nothing worn, id and material equal the members' initial values, so m_Applied is what
    // lets the first pass through.
    if (m_Applied && id == m_WornId && material == m_WornMaterial) return;
    for (size_t i = 0; i < m_Renderers.size(); ++i)
        if (eng::MeshRenderer* r = m_Renderers[i].get()) r->sharedMaterial(material ? material : m_Authored[i].get());
    m_Applied = true;
    m_WornId = id;
    m_WornMaterial = material;
}
