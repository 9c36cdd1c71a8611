#pragma once
#include <vector>

#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/physics/Collider.h"
#include "platform/rope/Rope.h"
#include "platform/scene/Component.h"

// A barrier of ropes across the track: each shot cuts the front rope and the blocking box
// retreats behind it; with the last rope gone the way is free.
class RopeObstacle : public eng::Component {
public:
    eng::Ref<eng::FeedbackPlayer> m_DamageTakenFB;
    std::vector<eng::Ref<eng::Rope>> m_RopeList;
    float m_StrechScale = 0.8f;
    float m_Force = 15;
    eng::Ref<eng::BoxCollider> m_Collider;

    template <class V>
    void Fields(V& v) {
        v("m_DamageTakenFB", m_DamageTakenFB);
        v("m_RopeList", m_RopeList);
        v("m_StrechScale", m_StrechScale);
        v("m_Force", m_Force);
        v("m_Collider", m_Collider);
    }
    bool takesFrameHooks() const override { return false; }
    void OnTriggerEntered(eng::Collider& other) override;

private:
    void CutFrontRope();
};
