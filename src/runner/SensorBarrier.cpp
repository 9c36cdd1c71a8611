#include "runner/SensorBarrier.h"

#include <algorithm>
#include <cmath>

#include "core/Logger.h"
#include "data/TrackTally.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

ENG_REGISTER_TYPE(SensorBarrier, "SensorBarrier");

using Vantorix::Core::Logger;
using Vantorix::Plugins::Raycaster::Raycaster;

namespace {
bool Finite(float v) { return std::isfinite(v); }
bool GoodRange(const Raycaster& sensor) { return Finite(sensor.m_MaxDistance) && sensor.m_MaxDistance > 0; }
std::string RangeFault(const Raycaster& sensor) {
    return "the sensor's range " + std::to_string(sensor.m_MaxDistance) + " is not a positive finite distance";
}
} // namespace

// A fault is told once; the wall then stays down and its sensor stops casting.
void SensorBarrier::Fault(const std::string& what) {
    _phase = Phase::Faulty;
    Logger::LogError("SensorBarrier", "\"" + gameObject()->name() + "\": " + what + "; the wall stays down");
    if (Raycaster* sensor = m_Sensor.get()) sensor->enabled(false);
    if (eng::Collider* c = m_WallCollider.get()) c->enabled(false);
}

void SensorBarrier::OnFirstFrame() {
    if (eng::Collider* c = m_WallCollider.get()) c->enabled(false);
    if (eng::GameObject* w = m_Warning.get()) w->SetActive(false);
    if (eng::Transform* wall = m_Wall.get()) _downY = wall->localPosition().y;
    Raycaster* sensor = m_Sensor.get();
    if (!sensor) return Fault("no sensor");
    if (!GoodRange(*sensor)) return Fault(RangeFault(*sensor));
    if (!m_Wall.get()) return Fault("no wall to raise");
    // A wall risen without its volume would be drawn where nothing can be hit.
    if (!m_WallCollider.get()) return Fault("no volume on the wall");
    if (!Finite(m_RiseHeight) || !Finite(m_RiseTime)) return Fault("the rise height or time is not finite");
}

bool SensorBarrier::SeesTarget() const {
    const Raycaster* sensor = m_Sensor.get();
    auto isTarget = [&](const Raycaster::HitObject& h) {
        const eng::Transform* t = h.m_Transform.get();
        return t && t->gameObject()->tag() == m_SensedTag && Finite(h.m_Distance) && h.m_Distance <= sensor->m_MaxDistance;
    };
    if (sensor->m_HitObject && isTarget(*sensor->m_HitObject)) return true;
    return std::any_of(sensor->m_HitObjects.begin(), sensor->m_HitObjects.end(), isTarget);
}

void SensorBarrier::Rise() {
    _phase = Phase::Rising;
    _timer = 0;
    ++TrackTally::Get().sensorTriggers;
    // Seen once is enough: the wall does not go down again.
    if (Raycaster* sensor = m_Sensor.get()) sensor->enabled(false);
    if (eng::Collider* c = m_WallCollider.get()) c->enabled(true);
    if (eng::GameObject* w = m_Warning.get()) w->SetActive(true);
    if (eng::FeedbackPlayer* fb = m_RiseFeedback.get()) fb->PlayFeedbacks(transform()->position());
}

void SensorBarrier::Place(float t) {
    eng::Transform* wall = m_Wall.get();
    if (!wall) return;
    // Fast out of the slot, settling at the top, so it reads as a snap and not a slow drift.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    glm::vec3 p = wall->localPosition();
    p.y = _downY + m_RiseHeight * eased;
    wall->localPosition(p);
}

void SensorBarrier::OnFrame() {
    switch (_phase) {
    case Phase::Down:
        if (!m_Sensor.get()) return Fault("its sensor is gone");
        // Retuned while waiting (the debug panel edits fields live).
        if (!GoodRange(*m_Sensor)) return Fault(RangeFault(*m_Sensor));
        if (SeesTarget()) Rise();
        return;
    case Phase::Rising:
        _timer = m_RiseTime > 0 ? _timer + eng::Time::deltaTime() / m_RiseTime : 1.0f;
        _timer = std::min(_timer, 1.0f);
        Place(_timer);
        if (_timer >= 1.0f) _phase = Phase::Up;
        return;
    default: return;
    }
}
