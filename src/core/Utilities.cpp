/*
 * Holds the non-template helpers: delayed calls, vector and angle limits, blends of transforms,
 * screen and camera measures, and number text. They keep no state of their own; the blends and
 * ChangeMaterial write to the object passed in, while the vector helpers work on a copy and return
 * it. DelayedCall is the one whose work outlives the call, through a coroutine handed to
 * RoutineStarter.
 */
#include "core/Utilities.h"

#include <cstdio>

#include <chrono>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "core/RoutineStarter.h"
#include "platform/base/Application.h"
#include "platform/base/MathUtil.h"
#include "platform/render/Camera.h"

namespace Vantorix::Core::Utilities {

namespace {
// Both parameters are by value, so the coroutine owns them while it is suspended; a reference
// could dangle by the time the wait ends.
eng::Routine DoDelayedCall(float delay, std::function<void()> action) {
    co_await eng::WaitForSeconds(delay);
    if (action) action();
}
float Normalized360(float a) {
    // fmod keeps the sign of its input, so -30 stays -30 and needs a full turn added to give 330.
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360.0f : a;
}
} // namespace

void Utilities::DelayedCall(float delay, std::function<void()> _action) {
    Vantorix::Core::RoutineStarter::Start(DoDelayedCall(delay, std::move(_action)), "Delayed Call");
}

glm::vec3 Utilities::Vector3Clamp(glm::vec3 p, const glm::vec3& lo, const glm::vec3& hi) {
    for (int i = 0; i < 3; ++i) {
        if (p[i] < lo[i]) p[i] = lo[i];
        else if (p[i] > hi[i]) p[i] = hi[i];
    }
    return p;
}

glm::vec3 Utilities::EulerAngleClamp(glm::vec3 p, const glm::vec3& lo, const glm::vec3& hi) {
    for (int i = 0; i < 3; ++i) {
        const float a = p[i];
        // An angle above 180 stands for a negative turn, so the lower limit is moved up by 360:
        // with lo at -30, 300 becomes 330.
        if (a > 180) {
            p[i] = a < lo[i] + 360 ? lo[i] + 360 : std::min(a, 361.0f);
        } else {
            if (a < -1) p[i] = -1;
            else if (a > hi[i]) p[i] = hi[i];
        }
    }
    return p;
}

void Utilities::LerpLocalPosition(eng::Transform* target, const glm::vec3& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 cur = target->localPosition();
    target->localPosition(cur + t * (to - cur));
}

void Utilities::LerpPosition(eng::Transform* target, const glm::vec3& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const glm::vec3 cur = target->position();
    target->position(cur + t * (to - cur));
}

void Utilities::LerpLocalRotation(eng::Transform* target, const glm::vec3& euler, float t) {
    glm::vec3 cur = target->localEulerAngles();
    for (int i = 0; i < 3; ++i) cur[i] = Normalized360(cur[i]);
    t = std::clamp(t, 0.0f, 1.0f);
    // Each axis is blended as a plain number, so 350 towards 10 at t 0.5 gives 180. LerpRotation
    // takes the short way round instead.
    target->localEulerAngles(cur + t * (euler - cur));
}

void Utilities::LerpRotation(eng::Transform* target, const glm::vec3& euler, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    target->rotation(glm::slerp(target->rotation(), eng::EulerToQuat(euler), t));
}

glm::vec3 Utilities::RandomVector3(const glm::vec3& lo, const glm::vec3& hi) {
    const float x = eng::Random::Range(lo.x, hi.x);
    const float y = eng::Random::Range(lo.y, hi.y);
    const float z = eng::Random::Range(lo.z, hi.z);
    return {x, y, z};
}

float Utilities::GetPercent(int _count, int _totalCount) { return static_cast<float>(_count) * 100.0f / static_cast<float>(_totalCount); }

glm::vec3 Utilities::EditAxis(glm::vec3 target, Axis _axis, float _value) {
    switch (_axis) {
    case Axis::x: target.x = _value; break;
    case Axis::y: target.y = _value; break;
    case Axis::z: target.z = _value; break;
    default: break;
    }
    return target;
}

double Utilities::SystemTimeInMilliseconds() {
    using namespace std::chrono;
    // Counting microseconds first keeps the fraction: 1500 of them give 1.5.
    return static_cast<double>(duration_cast<microseconds>(system_clock::now().time_since_epoch()).count()) / 1000.0;
}

eng::MeshRenderer* Utilities::ChangeMaterial(eng::MeshRenderer* target, eng::Material* _mat, int index) {
    std::vector<eng::Ref<eng::Material>> list = target->m_Materials;
    // at() throws before the renderer's list is replaced, so a bad index changes nothing; a
    // negative one wraps to a huge size_t and throws too.
    list.at(static_cast<size_t>(index)) = _mat;
    target->m_Materials = std::move(list);
    return target;
}

float Utilities::WorldHeight() {
    const eng::Camera* cam = eng::Camera::main();
    // m_OrthographicSize is half the view's height: 5 gives 10.
    return cam ? 2.0f * cam->m_OrthographicSize : 0.0f;
}

float Utilities::WorldWidth() {
    const eng::Camera* cam = eng::Camera::main();
    return cam ? 2.0f * cam->m_OrthographicSize * cam->aspect() : 0.0f;
}

// A screen 2160 pixels wide gives 2.
float Utilities::XScale() { return static_cast<float>(eng::Application::screenWidth()) / 1080.0f; }
float Utilities::YScale() { return static_cast<float>(eng::Application::screenHeight()) / 1920.0f; }

std::string Utilities::GeneralNumber(float _number) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(_number));
    return buf;
}

} // namespace Vantorix::Core::Utilities
