#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"

namespace eng {

class Camera;
class Transform;

// A camera placement that the real camera takes over while this one is live: the active one
// with the highest priority wins, the one enabled last among equals.
class VirtualCamera : public Component, public LiveList<VirtualCamera> {
public:
    int m_Priority = 10;
    Ref<Transform> m_Follow; // when set, sits at its position plus m_FollowOffset
    glm::vec3 m_FollowOffset{0.0f};
    Ref<Transform> m_LookAt; // when set, faces it
    float m_FieldOfView = 60.0f;

    template <class V>
    void Fields(V& v) {
        v("m_Priority", m_Priority);
        v("m_Follow", m_Follow);
        v("m_FollowOffset", m_FollowOffset);
        v("m_LookAt", m_LookAt);
        v("m_FieldOfView", m_FieldOfView);
    }
    bool takesFrameHooks() const override { return false; }
    void OnEnable() override;

    // Moves this object to where it should be and returns that pose.
    void UpdatePose();
    glm::vec3 position() const;
    glm::quat rotation() const;

    // The live virtual camera, or null.
    static VirtualCamera* Live();
    uint64_t activationStamp() const { return m_Stamp; }

private:
    uint64_t m_Stamp = 0;
};

// On the real camera: follows the live virtual camera, blending over m_DefaultBlend seconds
// (scaled time) when the live one changes.
class CameraBrain : public Component {
public:
    float m_DefaultBlend = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("m_DefaultBlend", m_DefaultBlend);
    }
    void OnAfterFrame() override { UpdateCamera(); }
    void UpdateCamera();

    VirtualCamera* activeVirtualCamera() const { return m_Live.get(); }
    bool isBlending() const { return m_BlendLeft > 0.0f; }

private:
    Ref<VirtualCamera> m_Live;
    glm::vec3 m_FromPos{0.0f};
    glm::quat m_FromRot{1, 0, 0, 0};
    float m_FromFov = 60.0f;
    float m_BlendLeft = 0.0f, m_BlendTotal = 0.0f;
};

} // namespace eng
