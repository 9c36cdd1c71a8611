/*
 * Keeps one spawned trail object in step with the item worn in a shop category. Apply compares the
 * worn id with the last one put on, and on a change destroys the old trail before instantiating
 * the new template.
 */
#include "runner/RunnerTrail.h"

#include "data/ShopData.h"
#include "data/ShopEquipment.h"
#include "platform/scene/Instantiate.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner/TrailRibbon.h"

ENG_REGISTER_TYPE(RunnerTrail, "RunnerTrail");

void RunnerTrail::Apply() {
    const Vantorix::Data::ShopItem* item = Vantorix::Data::ShopEquipment::Worn(m_Category);
    const std::string id = item ? item->m_StaticData.m_Id : std::string();
    if (m_Applied && id == m_WornId) return;
    m_Applied = true;
    // Stored before the template is looked at, so an item without one is not retried every frame.
    m_WornId = id;
    if (eng::GameObject* old = m_Trail.get()) eng::Object::Destroy(old);
    m_Trail.reset();
    const eng::GameObject* made = item ? item->m_Template.get() : nullptr;
    if (!made) return;
    eng::Transform* anchor = m_Anchor ? m_Anchor.get() : transform();
    eng::GameObject* trail = eng::Instantiate(made, anchor);
    trail->name("Trail " + id);
    if (auto* ribbon = trail->GetComponent<TrailRibbon>(); ribbon && item->m_Material) ribbon->m_Material = item->m_Material;
    trail->SetActive(true);
    m_Trail = trail;
}
