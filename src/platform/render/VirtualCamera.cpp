/*
 * Chooses one virtual camera and moves the real camera's object to its pose and field of view.
 * Each update picks the winner, has it refresh its own transform from its targets, then blends
 * from the pose held when the winner last changed. A stamp that grows with each enabling settles
 * equal priorities.
 */
#include "platform/render/VirtualCamera.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(eng::VirtualCamera, "VirtualCamera");
ENG_REGISTER_TYPE(eng::CameraBrain, "CameraBrain");

namespace eng {

namespace {
uint64_t g_Stamp = 0;
}

void VirtualCamera::OnEnable() { m_Stamp = ++g_Stamp; }

void VirtualCamera::UpdatePose() {
    Transform* t = transform();
    if (Transform* f = m_Follow.get()) t->position(f->position() + m_FollowOffset);
    if (Transform* l = m_LookAt.get()) {
        // Done after the move, so the direction starts from the new position; a target closer than
        // 1e-5 gives no usable direction and leaves the rotation alone.
        if (glm::length(l->position() - t->position()) > 1e-5f) t->LookAt(l->position());
    }
}

glm::vec3 VirtualCamera::position() const { return transform()->position(); }
glm::quat VirtualCamera::rotation() const { return transform()->rotation(); }

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : Active())
        if (!best || v->m_Priority > best->m_Priority || (v->m_Priority == best->m_Priority && v->m_Stamp > best->m_Stamp)) best = v;
    return best;
}

void CameraBrain::UpdateCamera() {
    VirtualCamera* live = VirtualCamera::Live();
    Camera* cam = GetComponent<Camera>();
    Transform* t = transform();
    if (!live) {
        // Forgetting the old camera makes the next live one count as first, which cuts to it
        // without a blend.
        m_Live.reset();
        return;
    }
    live->UpdatePose();
    if (live != m_Live.get()) {
        const bool first = !m_Live;
        m_Live = live;
        m_FromPos = t->position();
        m_FromRot = t->rotation();
        m_FromFov = cam ? cam->m_FieldOfView : live->m_FieldOfView;
        m_BlendTotal = m_BlendLeft = first ? 0.0f : std::max(0.0f, m_DefaultBlend);
    } else if (m_BlendLeft > 0.0f) {
        m_BlendLeft = std::max(0.0f, m_BlendLeft - Time::deltaTime());
    }
    // Goes from 0 at the change to 1 at the end: of a 2 second blend with 1.5 left, 0.25. A total
    // of 0 gives 1, a cut.
    const float s = m_BlendTotal > 0.0f ? 1.0f - m_BlendLeft / m_BlendTotal : 1.0f;
    t->position(glm::mix(m_FromPos, live->position(), s));
    t->rotation(glm::slerp(m_FromRot, live->rotation(), s));
    if (cam) cam->m_FieldOfView = m_FromFov + (live->m_FieldOfView - m_FromFov) * s;
}

} // namespace eng
