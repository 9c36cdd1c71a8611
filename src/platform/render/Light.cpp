/*
 * Keeps one set of fog, ambient light and skybox settings for the whole process, reached through
 * the static accessors of RenderSettings. A SceneRenderSettings overwrites that set with its own
 * fields in Apply, so the last one applied wins. FogFactor turns the current fog settings and a
 * distance into an amount of fog.
 */
#include "platform/render/Light.h"

#include <algorithm>
#include <cmath>

#include "platform/base/ProcessState.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::Light, "Light");
ENG_REGISTER_TYPE(eng::SceneRenderSettings, "SceneRenderSettings");

namespace eng {

namespace {
struct State {
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode mode = FogMode::Linear;
    float density = 0.01f, start = 0.0f, end = 300.0f;
    Color ambient{0.2f, 0.2f, 0.2f, 1.0f};
    Ref<Material> skybox;
};
State& S() {
    // Made on first call, so it also works while other files' statics are still being initialised.
    static auto* s = new State; // never destroyed, see ObjectTable
    return *s;
}
} // namespace

bool RenderSettings::fog() { return S().fog; }
void RenderSettings::fog(bool on) { S().fog = on; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::fogColor(const Color& c) { S().fogColor = c; }
FogMode RenderSettings::fogMode() { return S().mode; }
void RenderSettings::fogMode(FogMode m) { S().mode = m; }
float RenderSettings::fogDensity() { return S().density; }
void RenderSettings::fogDensity(float d) { S().density = d; }
float RenderSettings::fogStartDistance() { return S().start; }
void RenderSettings::fogStartDistance(float d) { S().start = d; }
float RenderSettings::fogEndDistance() { return S().end; }
void RenderSettings::fogEndDistance(float d) { S().end = d; }
Color RenderSettings::ambientLight() { return S().ambient; }
void RenderSettings::ambientLight(const Color& c) { S().ambient = c; }
Material* RenderSettings::skybox() { return S().skybox.get(); }
void RenderSettings::skybox(Material* m) { S().skybox = m; }
// The defaults are written only in State's initialisers, so a field added there is reset as well.
void RenderSettings::Reset() { S() = State{}; }

// Gives 0 for no fog up to 1 for full fog.
float RenderSettings::FogFactor(float distance) {
    const State& s = S();
    if (!s.fog) return 0.0f;
    switch (s.mode) {
    case FogMode::Linear: {
        // Without a positive range the division below has no meaning, so fog becomes a hard step
        // at the end distance.
        if (s.end <= s.start) return distance >= s.end ? 1.0f : 0.0f;
        // With start 0 and end 300, a distance of 75 gives 0.25.
        return std::clamp((distance - s.start) / (s.end - s.start), 0.0f, 1.0f);
    }
    case FogMode::Exponential: return 1.0f - std::exp(-s.density * distance);
    case FogMode::ExponentialSquared: {
        // Squaring thins the fog nearby: at density 0.01 and distance 50 this gives about 0.22,
        // against 0.39 for Exponential. The two meet at distance 100, where d is 1.
        const float d = s.density * distance;
        return 1.0f - std::exp(-d * d);
    }
    }
    return 0.0f;
}

void SceneRenderSettings::Apply() const {
    RenderSettings::fog(m_Fog);
    RenderSettings::fogColor(m_FogColor);
    RenderSettings::fogMode(m_FogMode);
    RenderSettings::fogDensity(m_FogDensity);
    RenderSettings::fogStartDistance(m_FogStartDistance);
    RenderSettings::fogEndDistance(m_FogEndDistance);
    RenderSettings::ambientLight(m_AmbientLight);
    RenderSettings::skybox(m_Skybox.get());
}

namespace {
// Exists for its initialiser, which registers Reset during static initialisation; the value itself
// is not read.
[[maybe_unused]] const bool kReset = ProcessState::Register("render settings", &RenderSettings::Reset);
} // namespace

} // namespace eng
