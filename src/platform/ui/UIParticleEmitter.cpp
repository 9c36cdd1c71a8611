/*
 * Turns the emitter's place into the units of its root screen-space canvas by way of display
 * pixels. Each query looks the canvas up again through ScreenCanvasOf, so moving the emitter to
 * another canvas leaves nothing stale. Under no such canvas the matrix is the identity and the
 * scale 1.
 */
#include "platform/ui/UIParticleEmitter.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Canvas.h"

ENG_REGISTER_TYPE(eng::UIParticleEmitter, "UIParticleEmitter");

namespace eng {

namespace {
// The root of the screen-space canvas `go` sits under, if any: its world space is display pixels.
Canvas* ScreenCanvasOf(const GameObject* go) {
    Canvas* c = go ? go->GetComponentInParent<Canvas>() : nullptr;
    if (!c) return nullptr;
    c = c->rootCanvas();
    return c->renderMode() == Canvas::RenderMode::WorldSpace ? nullptr : c;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

Canvas* UIParticleEmitter::canvas() const { return ScreenCanvasOf(gameObject()); }

glm::mat4 UIParticleEmitter::canvasToScreenMatrix() const {
    const Canvas* c = canvas();
    return c ? c->transform()->localToWorldMatrix() : glm::mat4(1.0f);
}

float UIParticleEmitter::pixelsPerUnit() const {
    const Canvas* c = canvas();
    const float s = c ? c->transform()->lossyScale().y : 1.0f;
    // A zero, negative or non-finite scale reads as 1, so callers can divide by the result.
    return std::isfinite(s) && s > 0.0f ? s : 1.0f;
}

glm::vec3 UIParticleEmitter::EmitterCanvasPoint() const {
    const Transform* own = transform();
    const Transform* t = emitterTransform();
    glm::vec3 screen = own ? own->position() : glm::vec3(0.0f);
    if (t && t != own) {
        // Under a screen canvas the target's position is already in display pixels; otherwise the
        // main camera has to project it.
        if (ScreenCanvasOf(t->gameObject())) {
            screen = t->position();
        } else if (const Camera* cam = Camera::main()) {
            const glm::vec3 s = cam->WorldToScreenPoint(t->position());
            if (s.z > 0.0f && Finite(s)) screen = glm::vec3(s.x, s.y, 0.0f);
        }
    }
    // With the canvas root at (960, 540) and a scale of 2, pixel (1160, 540) becomes canvas point
    // (100, 0).
    glm::vec3 p = glm::vec3(glm::inverse(canvasToScreenMatrix()) * glm::vec4(screen, 1.0f));
    p.z = 0.0f;
    // Inverting the matrix of a canvas scaled to zero gives non-finite numbers.
    return Finite(p) ? p : glm::vec3(0.0f);
}

void UIParticleEmitter::EmitFrame(glm::vec3& origin, glm::vec3& up) const {
    // Local particles are kept relative to the emitter and placed with it when drawn.
    origin = m_SimulationSpace == SimulationSpace::World ? EmitterCanvasPoint() : glm::vec3(0.0f);
    up = glm::vec3(0, 1, 0);
}

} // namespace eng
