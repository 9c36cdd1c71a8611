/*
 * Casts a line, box or sphere from the component's transform and stores the result for others to
 * read. Each engine hook tests m_UpdateMethod, so a given setting casts from one hook only. Cast
 * picks the shape, that shape's method fills HitObjects in multiple mode or HitObj in single mode,
 * and UpdateHitObjects turns this raw data into m_HitObjects and m_HitObject.
 */
#include "core/Raycaster.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(Vantorix::Plugins::Raycaster::Raycaster, "Raycaster", "Vantorix.Plugins.Raycaster.Raycaster");

namespace Vantorix::Plugins::Raycaster {

void Raycaster::OnFrame() {
    // The timer is tested before this frame's time is added. With a step of 0.5 and frames of 0.2
    // it reads 0, 0.2, 0.4 and 0.6, so the fourth frame casts; a step of 0 casts on each frame.
    if (m_UpdateMethod == UpdateMethod::Manual) {
        // The casting frame's own time already counts toward the next step.
        if (ManualUpdateTime >= m_UpdateTimeStep) {
            Cast();
            ManualUpdateTime = 0.0f;
        }
        ManualUpdateTime += eng::Time::deltaTime();
    } else if (m_UpdateMethod == UpdateMethod::EveryFrame) {
        Cast();
    }
}

void Raycaster::OnPhysicsStep() {
    if (m_UpdateMethod == UpdateMethod::EveryPhysicsStep) Cast();
}

void Raycaster::OnAfterFrame() {
    if (m_UpdateMethod == UpdateMethod::AfterFrame) Cast();
}

void Raycaster::Cast() {
    const glm::vec3 origin = transform()->position();
    const glm::vec3 direction = transform()->forward();
    bool hit;
    switch (m_Type) {
    case Type::Sphere: hit = CastSphere(origin, direction); break;
    case Type::Box: hit = CastBox(origin, direction); break;
    default: hit = CastRay(origin, direction); break;
    }
    UpdateHitObjects(hit);
}

bool Raycaster::CastRay(const glm::vec3& origin, const glm::vec3& direction) {
    // The conversion keeps the bits, so -1 becomes a mask with all 32 layers set.
    const auto mask = static_cast<uint32_t>(m_HitLayers);
    if (m_CastMultiple) {
        HitObjects = eng::Physics::RaycastAll(origin, direction, m_MaxDistance, mask);
        return !HitObjects.empty();
    }
    return eng::Physics::Raycast(origin, direction, HitObj, m_MaxDistance, mask);
}

bool Raycaster::CastBox(const glm::vec3& origin, const glm::vec3& direction) {
    const auto mask = static_cast<uint32_t>(m_HitLayers);
    // The query wants half sizes, so an m_Extens of 1 becomes 0.5 per axis.
    const glm::vec3 half = m_BoxCastSettings.m_Extens * 0.5f;
    const glm::quat unturned(1.0f, 0.0f, 0.0f, 0.0f);
    if (m_CastMultiple) {
        HitObjects = eng::Physics::BoxCastAll(origin, half, direction, unturned, m_MaxDistance, mask);
        return !HitObjects.empty();
    }
    return eng::Physics::BoxCast(origin, half, direction, HitObj, unturned, m_MaxDistance, mask);
}

bool Raycaster::CastSphere(const glm::vec3& origin, const glm::vec3& direction) {
    const auto mask = static_cast<uint32_t>(m_HitLayers);
    const float radius = m_SphereCastSettings.m_Radius;
    if (m_CastMultiple) {
        HitObjects = eng::Physics::SphereCastAll(origin, radius, direction, m_MaxDistance, mask);
        return !HitObjects.empty();
    }
    return eng::Physics::SphereCast(origin, radius, direction, HitObj, m_MaxDistance, mask);
}

void Raycaster::UpdateHitObjects(bool hit) {
    if (m_CastMultiple) {
        // Rebuilt from nothing in the order the query gave; the first entry also becomes
        // m_HitObject.
        m_HitObjects.clear();
        for (const eng::RaycastHit& h : HitObjects) m_HitObjects.push_back({eng::Ref<eng::Transform>(h.transform()), h.point, h.distance});
        if (m_HitObjects.empty()) m_HitObject.reset();
        else m_HitObject = m_HitObjects.front();
        return;
    }
    // Only this cast's hit counts; an earlier one left in HitObj is not reported again.
    eng::GameObject* go = hit ? HitObj.gameObject() : nullptr;
    // An empty m_HitTags accepts no hit in single mode. A rejected hit clears the stored one, as a
    // miss does.
    if (go && std::find(m_HitTags.begin(), m_HitTags.end(), go->tag()) != m_HitTags.end())
        m_HitObject = HitObject{eng::Ref<eng::Transform>(HitObj.transform()), HitObj.point, HitObj.distance};
    else m_HitObject.reset();
}

} // namespace Vantorix::Plugins::Raycaster
