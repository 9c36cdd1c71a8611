#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/EnumInfo.h"

namespace Vantorix::Plugins::Raycaster {

struct SphereCastSettings {
    float m_Radius = 0.5f;

    template <class V>
    void Fields(V& v) {
        v("m_Radius", m_Radius);
    }
};

struct BoxCastSettings {
    glm::vec3 m_Extens{1.0f}; // the full size of the box
    glm::quat m_Orientation{1.0f, 0.0f, 0.0f, 0.0f}; // kept for authors; the cast is not turned

    template <class V>
    void Fields(V& v) {
        v("m_Extens", m_Extens);
        v("m_Orientation", m_Orientation);
    }
};

// A sensor that casts a ray, a box or a sphere from its object along the object's forward
// direction on a schedule and keeps what it hit. In single mode a hit counts only if its tag
// is listed; in multiple mode every hit counts.
class Raycaster : public eng::Component {
public:
    enum class Type : int32_t { Line = 0, Box = 1, Sphere = 2 };
    enum class UpdateMethod : int32_t { EveryFrame = 0, EveryPhysicsStep = 1, AfterFrame = 2, Manual = 3 };

    struct HitObject {
        eng::Ref<eng::Transform> m_Transform; // reads absent once the hit object is gone
        glm::vec3 m_Point{0.0f};
        float m_Distance = 0.0f;
    };

    eng::Color m_RayColor{1, 1, 1, 1};
    eng::Color m_RayHitColor{1, 0, 0, 1};
    eng::Color m_OriginColor{1, 1, 0, 1};
    eng::Color m_DirectionColor{0, 0, 1, 1};
    UpdateMethod m_UpdateMethod = UpdateMethod::EveryFrame;
    float m_UpdateTimeStep = 0.0f; // seconds between casts with Manual
    int32_t m_HitLayers = static_cast<int32_t>(eng::Physics::DefaultRaycastLayers);
    std::vector<std::string> m_HitTags;
    float m_MaxDistance = 0.0f;
    glm::vec3 m_OriginDirectionGizmoSize{0.1f};
    Type m_Type = Type::Line;
    bool m_CastMultiple = true;
    SphereCastSettings m_SphereCastSettings;
    BoxCastSettings m_BoxCastSettings;
    float ManualUpdateTime = 0.0f;

    // Results of the last cast; they are not content, so they stay out of the field list.
    std::vector<HitObject> m_HitObjects;
    std::optional<HitObject> m_HitObject;
    std::vector<eng::RaycastHit> HitObjects;
    eng::RaycastHit HitObj;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("m_RayColor", m_RayColor);
        v("m_RayHitColor", m_RayHitColor);
        v("m_OriginColor", m_OriginColor);
        v("m_DirectionColor", m_DirectionColor);
        v("m_UpdateMethod", m_UpdateMethod);
        v("m_UpdateTimeStep", m_UpdateTimeStep);
        v("m_HitLayers", m_HitLayers);
        v("m_HitTags", m_HitTags);
        v("m_MaxDistance", m_MaxDistance);
        v("m_OriginDirectionGizmoSize", m_OriginDirectionGizmoSize);
        v("m_Type", m_Type);
        v("m_CastMultiple", m_CastMultiple);
        v("m_SphereCastSettings", m_SphereCastSettings);
        v("m_BoxCastSettings", m_BoxCastSettings);
        v("ManualUpdateTime", ManualUpdateTime);
    }

    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnAfterFrame() override;

private:
    void Cast();
    bool CastRay(const glm::vec3& origin, const glm::vec3& direction);
    bool CastBox(const glm::vec3& origin, const glm::vec3& direction);
    bool CastSphere(const glm::vec3& origin, const glm::vec3& direction);
    void UpdateHitObjects(bool hit);
};

ENG_ENUM_NAMES(Raycaster::Type, Line, Box, Sphere)
ENG_ENUM_NAMES(Raycaster::UpdateMethod, EveryFrame, EveryPhysicsStep, AfterFrame, Manual)

} // namespace Vantorix::Plugins::Raycaster
