#pragma once
#include <glm/glm.hpp>

#include "platform/render/ParticleSystem.h"

namespace eng {

class Canvas;

// A particle emitter on a canvas, drawn with the canvas's widgets in their order. Its particles
// live in the root canvas's units (those of its scaler's reference resolution, origin at the
// canvas centre) and move in the canvas plane, so speeds, sizes and the shape radius are canvas
// units at any display size. Tied to a transform in the world, it emits where the main camera
// shows that transform on the display.
class UIParticleEmitter : public ParticleSystem {
public:
    template <class V>
    void Fields(V& v) {
        ParticleSystem::Fields(v);
    }

    // The root canvas it draws on; null under none (then canvas units are display pixels).
    Canvas* canvas() const;
    // The emitter's place in canvas units. A world transform behind the main camera, or with no
    // main camera, gives the emitter's own place.
    glm::vec3 EmitterCanvasPoint() const;
    // From canvas units to display pixels (origin bottom left).
    glm::mat4 canvasToScreenMatrix() const;
    // Display pixels per canvas unit.
    float pixelsPerUnit() const;

protected:
    void EmitFrame(glm::vec3& origin, glm::vec3& up) const override;
    bool flat() const override { return true; }
};

} // namespace eng
