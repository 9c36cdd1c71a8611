/*
 * Declares the steering component: public fields tune it, while private state carries the turn
 * direction and the touch registrations between callbacks and frames. Move and Rotate are virtual
 * steps called from OnFrame.
 */
#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "platform/input/Touch.h"
#include "runner_kit/BaseMovementSystem.h"

namespace Vantorix::RunnerGenerator {

// Starts and stops the forward run and steers sideways under the finger, turning the
// character towards the side it moves to.
class HorizontalMovementSystem : public BaseMovementSystem {
public:
    float m_HorizontalSmoothing = 0.2f;
    glm::vec2 m_HorizontalLimits{-2.5f, 2.5f};
    bool m_RotateActive = true;
    float m_RotateSpeed = 10.0f;
    float m_MaxRotateAngle = 30.0f;
    // Target for the container's local x, not its current place. Code that moves the container
    // itself must reset this too, or Move pulls it back.
    float HorizontalPos = 0.0f;

    template <class V>
    void Fields(V& v) {
        BaseMovementSystem::Fields(v);
        v("m_HorizontalSmoothing", m_HorizontalSmoothing);
        v("m_HorizontalLimits", m_HorizontalLimits);
        v("m_RotateActive", m_RotateActive);
        v("m_RotateSpeed", m_RotateSpeed);
        v("m_MaxRotateAngle", m_MaxRotateAngle);
        v("HorizontalPos", HorizontalPos);
    }
    // The tuning steering speed.
    float m_HorizontalMoveSpeed() const;

    void OnFirstFrame() override { Setup(); }
    void OnFrame() override;
    void OnEnable() override;
    void OnDisable() override;
    // Running OnDisable a second time does nothing, because the first run zeroes the ids.
    void OnDestroy() override { OnDisable(); }
    virtual void OnGesture(const std::vector<eng::Finger*>& fingers);
    virtual void OnFingerUp(eng::Finger& finger);
    virtual void Move();
    virtual void Rotate();

    float rotationY() const { return RotationY; }

private:
    // Holds the last horizontal finger delta; Rotate uses only its sign.
    float RotationY = 0.0f;
    int m_GestureId = 0;
    int m_FingerUpId = 0;
};

} // namespace Vantorix::RunnerGenerator
