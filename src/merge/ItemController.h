/*
 * Declares the rope holder's settings and running state, along with the helper that orders its
 * ropes for cutting. The authored level, rope count and rope sets are read on the first frame,
 * which fills the attachment list and the hit counters. From then on Hit works on that list and
 * those counters until the holder is freed. The order of the list matters, as its front entry is
 * cut next unless m_Randomize is set.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "merge/MergeableItemType.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/physics/Collider.h"
#include "platform/rope/Rope.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

class MergeableItem;

// How many ropes hold an item: 2 x (value + 1).
enum class RopeCount : int32_t { Two = 0, Four = 1, Six = 2, Eight = 3, Ten = 4 };
ENG_ENUM_NAMES(RopeCount, Two, Four, Six, Eight, Ten)

// A rope holder on the track: every projectile that reaches it counts a hit, every few hits
// one rope lets go, and with the last rope the item falls free and rides to the merge area.
class ItemController : public eng::Component {
public:
    // Ropes still holding the item. Rebuilt at setup, so authored entries are replaced, and
    // shortened by one with each cut.
    std::vector<eng::Ref<eng::RopeAttachment>> m_ParticleAttachmentList;
    bool m_Randomize = false;
    eng::Ref<eng::FeedbackPlayer> m_DamageTakenFeedbacks;
    eng::Ref<eng::FeedbackPlayer> m_DestroyFeedbacks;
    eng::Ref<eng::FeedbackPlayer> m_RopeCutFB;
    // Hits needed per rope; values below one work like one.
    int m_CountToBreakEachRope = 1;
    // Hits since the last cut, back to zero whenever a rope goes.
    int _ropeBreakCounter = 0;
    eng::Ref<MergeableItem> m_MergeableItem;
    MergeableItemType m_MergeableItemType = MergeableItemType::Weapon;
    // Level before the player's loop count is added; the spawned item's level can be higher.
    int m_Level = 1;
    RopeCount m_RopeCount = RopeCount::Two;
    // When unset, the holder's own transform is used.
    eng::Ref<eng::Transform> m_SpawnPoint;
    eng::Ref<eng::Collider> m_Collider;
    // One set per RopeCount value, in the same order; SetupRopes picks by that number.
    std::vector<eng::Ref<eng::GameObject>> m_TwoObject, m_FourObject, m_SixObject, m_EightObject, m_TenObject;
    // Indexed by the item type's number, so the order must follow that enum.
    std::vector<eng::Ref<eng::Sprite>> m_IconList;
    eng::Ref<eng::Image> m_Icon;
    eng::Ref<eng::Text> m_HitPointText;
    int m_MaxHitCount = 0;
    // Starts at m_MaxHitCount and goes down by one per hit.
    int m_CurrentHitCount = 0;

    template <class V>
    void Fields(V& v) {
        v("m_ParticleAttachmentList", m_ParticleAttachmentList);
        v("m_Randomize", m_Randomize);
        v("m_DamageTakenFeedbacks", m_DamageTakenFeedbacks);
        v("m_DestroyFeedbacks", m_DestroyFeedbacks);
        v("m_RopeCutFB", m_RopeCutFB);
        v("m_CountToBreakEachRope", m_CountToBreakEachRope);
        v("_ropeBreakCounter", _ropeBreakCounter);
        v("m_MergeableItem", m_MergeableItem);
        v("m_MergeableItemType", m_MergeableItemType);
        v("m_Level", m_Level);
        v("m_RopeCount", m_RopeCount);
        v("m_SpawnPoint", m_SpawnPoint);
        v("m_Collider", m_Collider);
        v("m_TwoObject", m_TwoObject);
        v("m_FourObject", m_FourObject);
        v("m_SixObject", m_SixObject);
        v("m_EightObject", m_EightObject);
        v("m_TenObject", m_TenObject);
        v("m_IconList", m_IconList);
        v("m_Icon", m_Icon);
        v("m_HitPointText", m_HitPointText);
        v("m_MaxHitCount", m_MaxHitCount);
        v("m_CurrentHitCount", m_CurrentHitCount);
    }

    void OnFirstFrame() override;
    void OnTriggerEntered(eng::Collider& other) override;

    // One projectile hit; public so the runner's handling can count a hit on a holder it reports.
    void Hit();
    // Turns true with the last rope and isn't reset by this class.
    bool IsFree() const { return _freed; }

    template <class T>
    static std::vector<T> RearrangeList(const std::vector<T>& list) {
        // Pairs the two halves from their ends towards their starts, upper half first:
        // {0,1,2,3,4,5} becomes {5,2,4,1,3,0}. An odd last element goes to the end, so {0,1,2,3,4}
        // becomes {3,1,2,0,4}. An empty list stays empty.
        const size_t n = list.size(), h = n / 2;
        std::vector<T> out;
        out.reserve(n);
        // Tests before decrementing, because an unsigned index can't go below zero to end the
        // loop.
        for (size_t i = h; i-- > 0;) {
            out.push_back(list[h + i]);
            out.push_back(list[i]);
        }
        if (n % 2 == 1) out.push_back(list[n - 1]);
        return out;
    }

private:
    void SetupRopes();
    void ActivateRopeSet(const std::vector<eng::Ref<eng::GameObject>>& set);
    void UpdateHitText();
    // Left out of Fields, unlike the counters above.
    bool _freed = false;
};
