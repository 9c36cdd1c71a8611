/*
 * Hangs an item from a set of ropes and lets it go once projectiles have cut them all. The first
 * frame raises the item level and the rope set by the level loop count, creates the item and ties
 * the ropes to it. After that each projectile hit lowers the shown count, and enough hits cut one
 * rope. The last cut detaches the item and starts its journey to the merge area.
 */
#include "merge/ItemController.h"

#include <algorithm>
#include <cstdint>

#include "data/PlayerData.h"
#include "merge/ItemManager.h"
#include "merge/MergeableItem.h"
#include "platform/base/Random.h"
#include "platform/scene/Instantiate.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(ItemController, "ItemController");

namespace {
int LevelLoopCount() {
    auto* pd = Vantorix::Data::Local::PlayerData::Instance();
    return pd && pd->m_Data ? pd->m_Data->m_LevelLoopCount : 0;
}
} // namespace

void ItemController::OnFirstFrame() {
    // Summed wide: a loop count near the top of its range must hold at the caps, not wrap.
    const int64_t loops = LevelLoopCount();
    // With level 3, 4 loops and a maximum of 5 the sum 7 is held at 5.
    const int level = static_cast<int>(std::clamp<int64_t>(int64_t{m_Level} + loops, 0, ItemManager::MaximumItemLevel()));
    // The rope choice is an index from 0 to 4 into the five sets, not a number of ropes.
    m_RopeCount = static_cast<RopeCount>(std::clamp<int64_t>(int64_t{static_cast<int>(m_RopeCount)} + loops, 0, 4));
    eng::Transform* point = m_SpawnPoint.get() ? m_SpawnPoint.get() : transform();
    // Without a template the holder still hangs its ropes and counts hits; nothing falls.
    if (MergeableItem* templ = ItemManager::Find(m_MergeableItemType, level))
        m_MergeableItem = eng::Instantiate(templ, point->position(), glm::quat(1, 0, 0, 0), point);
    // Comes after the item is created, because the ropes are tied to whatever m_MergeableItem
    // holds now.
    SetupRopes();
}

void ItemController::SetupRopes() {
    static constexpr int kRopes[] = {2, 4, 6, 8, 10};
    const int choice = std::clamp(static_cast<int>(m_RopeCount), 0, 4);
    // Same order as kRopes; the two must stay in step or the hit total will not fit the ropes
    // shown.
    const std::vector<eng::Ref<eng::GameObject>>* sets[] = {&m_TwoObject, &m_FourObject, &m_SixObject, &m_EightObject, &m_TenObject};
    ActivateRopeSet(*sets[choice]);
    // Choice 1 means 4 ropes, so at 3 hits per rope the total is 12. A setting of 0 counts as 1,
    // which agrees with Hit, where a rope then goes at every hit.
    const int total = std::max(1, m_CountToBreakEachRope) * kRopes[choice];
    if (eng::Image* icon = m_Icon.get()) {
        const int type = static_cast<int>(m_MergeableItemType);
        if (type >= 0 && type < static_cast<int>(m_IconList.size())) icon->sprite(m_IconList[static_cast<size_t>(type)].get());
    }
    m_MaxHitCount = m_CurrentHitCount = total;
    UpdateHitText();
}

void ItemController::ActivateRopeSet(const std::vector<eng::Ref<eng::GameObject>>& set) {
    m_ParticleAttachmentList.clear();
    for (const auto& ref : set)
        if (eng::GameObject* go = ref.get()) go->SetActive(true);
    MergeableItem* item = m_MergeableItem.get();
    std::vector<eng::RopeAttachment*> found;
    gameObject()->GetComponentsInChildren(found);
    for (eng::RopeAttachment* a : found) {
        if (a->attachmentType() != eng::RopeAttachment::Type::Dynamic) continue;
        // The item hangs only from the ropes under this holder, not from its own parts.
        if (item && a->gameObject()->transform()->IsChildOf(item->transform())) continue;
        m_ParticleAttachmentList.emplace_back(a);
        if (item) a->target(item->transform());
    }
    // Unless m_Randomize is set, Hit cuts from the front, so the order made here is the order in
    // which the ropes go.
    m_ParticleAttachmentList = RearrangeList(m_ParticleAttachmentList);
}

void ItemController::UpdateHitText() {
    if (eng::Text* text = m_HitPointText.get()) text->text(std::to_string(m_CurrentHitCount) + "/" + std::to_string(m_MaxHitCount));
}

void ItemController::OnTriggerEntered(eng::Collider& other) {
    if (other.tag() != "Projectile") return;
    Hit();
}

void ItemController::Hit() {
    // Once the item is free, further hits change neither the count nor the text.
    if (_freed) return;
    if (eng::FeedbackPlayer* fb = m_DamageTakenFeedbacks.get()) fb->PlayFeedbacks();
    m_CurrentHitCount -= 1;
    _ropeBreakCounter += 1;
    if (_ropeBreakCounter >= m_CountToBreakEachRope && !m_ParticleAttachmentList.empty()) {
        const int count = static_cast<int>(m_ParticleAttachmentList.size());
        const int index = m_Randomize ? eng::Random::Range(0, count) : 0;
        if (eng::RopeAttachment* a = m_ParticleAttachmentList[static_cast<size_t>(index)].get()) a->enabled(false);
        m_ParticleAttachmentList.erase(m_ParticleAttachmentList.begin() + index);
        if (eng::FeedbackPlayer* fb = m_RopeCutFB.get()) fb->PlayFeedbacks();
        // Starts over for the next rope: at 3 hits per rope, cuts fall on hits 3, 6, 9 and so on.
        _ropeBreakCounter = 0;
        if (m_ParticleAttachmentList.empty()) {
            _freed = true;
            if (eng::Collider* col = m_Collider.get()) col->enabled(false);
            if (eng::FeedbackPlayer* fb = m_DestroyFeedbacks.get()) fb->PlayFeedbacks();
            if (MergeableItem* item = m_MergeableItem.get()) {
                // Detached before the journey starts, so that the holder no longer carries the
                // item along while it moves itself.
                item->transform()->SetParent(nullptr, true);
                item->StartJourney();
            }
        }
    }
    UpdateHitText();
}
