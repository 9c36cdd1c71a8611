/*
 * Turns finger movement into a sideways position and a turn of the character. Gesture callbacks
 * only update the target HorizontalPos and the turn direction RotationY; OnFrame then eases the
 * two containers towards them while the system is active. The callbacks are registered while the
 * component is enabled.
 */
#include "runner_kit/HorizontalMovementSystem.h"

#include <algorithm>
#include <cmath>

#include "data/RemoteVariables.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::HorizontalMovementSystem, "HorizontalMovementSystem",
                  "Vantorix.RunnerGenerator.HorizontalMovementSystem");

namespace Vantorix::RunnerGenerator {

// Read on each gesture, so a changed tuning value takes effect at once; without the remote
// variables the speed is 1.
float HorizontalMovementSystem::m_HorizontalMoveSpeed() const {
    if (auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance()) return rv->m_Parameters.m_HorizontalRunnerSpeed;
    return 1.0f;
}

void HorizontalMovementSystem::OnEnable() {
    // A zero id means not registered, which keeps a repeated enable from adding a second callback.
    if (m_GestureId == 0) m_GestureId = eng::Touch::AddGesture([this](const std::vector<eng::Finger*>& f) { OnGesture(f); });
    if (m_FingerUpId == 0) m_FingerUpId = eng::Touch::AddFingerUp([this](eng::Finger& f) { OnFingerUp(f); });
}

void HorizontalMovementSystem::OnDisable() {
    if (m_GestureId) eng::Touch::Remove(m_GestureId);
    if (m_FingerUpId) eng::Touch::Remove(m_FingerUpId);
    m_GestureId = m_FingerUpId = 0;
}

void HorizontalMovementSystem::OnGesture(const std::vector<eng::Finger*>& fingers) {
    if (fingers.empty() || !fingers[0]) return;
    const float dx = fingers[0]->screenDelta().x;
    // At speed 1, a drag of 50 screen units shifts the target by 0.5.
    HorizontalPos += m_HorizontalMoveSpeed() * 0.01f * dx;
    // std::clamp needs its upper bound to be no less than the lower one, so reversed limits
    // collapse to x.
    HorizontalPos = std::clamp(HorizontalPos, m_HorizontalLimits.x, std::max(m_HorizontalLimits.x, m_HorizontalLimits.y));
    if (m_RotateActive) RotationY = dx;
}

void HorizontalMovementSystem::OnFingerUp(eng::Finger&) { RotationY = 0.0f; }

void HorizontalMovementSystem::OnFrame() {
    if (!m_Active) return;
    Move();
    if (m_RotateActive) Rotate();
    if (eng::Touch::fingerCount() == 0) RotationY = 0.0f;
}

void HorizontalMovementSystem::Move() {
    eng::GameObject* c = m_MovementContainer.get();
    if (!c) return;
    glm::vec3 p = c->transform()->localPosition();
    // Each call covers a fraction of the remaining distance: with 0.2 and a target of 1, x goes 0,
    // 0.2, 0.36.
    p.x = p.x + (HorizontalPos - p.x) * std::clamp(m_HorizontalSmoothing, 0.0f, 1.0f);
    c->transform()->localPosition(p);
}

void HorizontalMovementSystem::Rotate() {
    eng::GameObject* c = m_RotationContainer.get();
    if (!c) return;
    glm::vec3 e = c->transform()->localEulerAngles();
    const float a = e.y;
    const float target = RotationY < 0 ? -m_MaxRotateAngle : (RotationY > 0 ? m_MaxRotateAngle : 0.0f);
    // Shortest way round: the difference wrapped into 0..360, then into -180..180.
    float d = target - a;
    // From 350 to 30 the difference is -320, which wraps to 40, so the turn goes forward through
    // 360 instead of almost all the way back.
    d = d - 360.0f * std::floor(d / 360.0f);
    d = std::clamp(d, 0.0f, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    e.y = a + d * std::clamp(m_RotateSpeed * eng::Time::deltaTime(), 0.0f, 1.0f);
    c->transform()->localEulerAngles(e);
}

} // namespace Vantorix::RunnerGenerator
