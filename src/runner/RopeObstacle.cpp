/*
 * Wears the barrier down by one rope for each projectile that enters; the hit that empties the
 * list also turns the object's own collider off.
 */
#include "runner/RopeObstacle.h"

#include <algorithm>

#include "data/TrackTally.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(RopeObstacle, "RopeObstacle");

void RopeObstacle::OnTriggerEntered(eng::Collider& other) {
    if (other.tag() != "Projectile" || m_RopeList.empty()) return;
    if (auto* fb = m_DamageTakenFB.get()) fb->PlayFeedbacks(transform()->position());
    if (eng::BoxCollider* box = m_Collider.get()) {
        glm::vec3 c = box->center();
        // The near face moves in by 1.75 and the far face out by 0.25: a box from -2 to 2 becomes
        // -0.25 to 2.25.
        c.z += 1.0f;
        box->center(c);
        glm::vec3 s = box->size();
        // A box never turns inside out, however many ropes the content hangs in it.
        s.z = std::max(s.z - 1.5f, 0.01f);
        box->size(s);
    }
    CutFrontRope();
    if (m_RopeList.empty()) {
        ++TrackTally::Get().ropeBarriersCut;
        if (auto* c = gameObject()->GetComponent<eng::Collider>()) c->enabled(false);
    }
}

void RopeObstacle::CutFrontRope() {
    eng::Rope* rope = m_RopeList.front().get();
    // Erased before the null check, so a missing rope still uses up a hit and the list always
    // empties.
    m_RopeList.erase(m_RopeList.begin());
    // A rope removed from the scene leaves nothing to cut.
    if (!rope) return;
    if (!rope->isBuilt()) rope->Build();
    rope->Tear(static_cast<int>(rope->elements().size() / 2));
    rope->RebuildConstraints();
    rope->AddImpulse(glm::vec3(0, m_Force, 0));
    rope->stretchingScale(m_StrechScale);
    ++TrackTally::Get().ropesCut;
}
