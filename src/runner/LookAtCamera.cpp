/*
 * Rotates its object away from the main camera, skipping the frame when there is no camera.
 */
#include "runner/LookAtCamera.h"

#include <glm/glm.hpp>

#include "platform/base/MathUtil.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(LookAtCamera, "LookAtCamera");

void LookAtCamera::OnAfterFrame() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    // With the camera at z = -10 and the object at 0 this is (0, 0, 10), pointing onward from the
    // camera.
    const glm::vec3 away = transform()->position() - cam->transform()->position();
    // Standing on the camera leaves no direction to face.
    if (glm::dot(away, away) < 1e-8f) return;
    transform()->rotation(eng::LookRotation(glm::normalize(away)));
}
