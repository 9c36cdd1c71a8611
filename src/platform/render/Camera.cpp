/*
 * Derives view and projection matrices from a camera's fields and its object's transform, and uses
 * them to convert between world points and display pixels. The matrices are rebuilt on each call,
 * so a changed field or a moved object takes effect at once. It also selects and orders the active
 * cameras, and wraps a draw callback in the hooks found on the camera's object.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::Camera, "Camera");

namespace eng {

Camera* Camera::main() {
    // The first of the tagged cameras in allCameras' order (by depth, then the live order),
    // found without making that list: this is asked many times a frame.
    Camera* best = nullptr;
    Each([&](Camera* c) {
        // The strict comparison keeps the earlier camera at equal depth, which agrees with the
        // stable sort in allCameras. The tag comes last, so it is compared only for cameras that
        // would win.
        if (c->isActiveAndEnabled() && (!best || c->m_Depth < best->m_Depth) && c->CompareTag("MainCamera")) best = c;
    });
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> cams = Active();
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->m_Depth < b->m_Depth; });
    return cams;
}

float Camera::pixelWidth() const { return static_cast<float>(Application::screenWidth()); }
float Camera::pixelHeight() const { return static_cast<float>(Application::screenHeight()); }
float Camera::aspect() const { return pixelWidth() / std::max(1.0f, pixelHeight()); }

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // Scale is left out on purpose of the matrix being a rigid pose: a scaled object does not
    // stretch the view.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
    const float n = std::max(1e-4f, m_NearClipPlane);
    // Keeps the far plane beyond the near one, as equal planes would divide by zero in the
    // projection. Near 0.3 with far 0.1 gives a far plane of 0.301.
    const float f = std::max(n + 1e-3f, m_FarClipPlane);
    if (orthographic()) {
        const float h = m_OrthographicSize, w = h * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    return glm::perspectiveLH_NO(glm::radians(m_FieldOfView), aspect(), n, f);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    // In perspective, w is zero for a point level with the camera, and the division below needs a
    // nonzero value.
    if (std::abs(clip.w) < 1e-8f) clip.w = 1e-8f;
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // z is the view depth and not the normalised one, so the result can go straight into
    // ScreenToWorldPoint. It is negative for points behind the camera.
    return {(ndc.x + 1.0f) * 0.5f * pixelWidth(), (ndc.y + 1.0f) * 0.5f * pixelHeight(), view.z};
}

CameraRay Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    const float x = screen.x / pixelWidth() * 2.0f - 1.0f, y = screen.y / pixelHeight() * 2.0f - 1.0f;
    // In the NO convention -1 is the near plane and 1 the far plane, so a and b are the two ends
    // of the pixel's line of sight.
    glm::vec4 a = inv * glm::vec4(x, y, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(x, y, 1.0f, 1.0f);
    const glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    CameraRay ray;
    ray.direction = glm::normalize(pb - pa);
    // Start at the camera (perspective) or on the near plane (orthographic).
    ray.origin = orthographic() ? pa - ray.direction * m_NearClipPlane : transform()->position();
    return ray;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const CameraRay ray = ScreenPointToRay(glm::vec2(screen));
    // z is a depth along the view axis, not a distance along the ray.
    const float along = glm::dot(ray.direction, transform()->forward());
    // Dividing by the cosine turns depth into ray length: at 60 degrees off the axis it is 0.5, so
    // a depth of 10 lies 20 units along the ray.
    return ray.origin + ray.direction * (screen.z / std::max(1e-6f, along));
}

void Camera::Render(const std::function<void(Camera&)>& draw) {
    // Gathered once, so a hook that is disabled while drawing still gets its after call and can
    // undo what it did before.
    std::vector<CameraRenderHook*> hooks;
    for (auto& c : gameObject()->components())
        if (auto* h = dynamic_cast<CameraRenderHook*>(c.get()); h && c->isActiveAndEnabled()) hooks.push_back(h);
    for (CameraRenderHook* h : hooks) h->OnCameraBeforeRender(*this);
    if (draw) draw(*this);
    for (CameraRenderHook* h : hooks) h->OnCameraAfterRender(*this);
    ++m_RenderCount;
}

} // namespace eng
