/*
 * Declares the data that lights and the scene's look are described with. Light is a plain data
 * component found through its live list. RenderSettings is a static front to values shared by the
 * process, while SceneRenderSettings carries its own copy of such values in a scene and writes
 * them over the shared ones on enable. The last component enabled or applied therefore decides
 * what is in force.
 */
#pragma once
#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"
#include "platform/serialize/EnumInfo.h"

namespace eng {

class Light : public Component, public LiveList<Light> {
public:
    enum class Type { Directional, Point, Spot };
    Type m_Type = Type::Directional;
    Color m_Color = Color::white();
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    bool m_Shadows = true;

    // Passes each field with its name to a visitor, which decides what to do with them. A new
    // field stays unknown to visitors until it is added here.
    template <class V>
    void Fields(V& v) {
        v("m_Type", m_Type);
        v("m_Color", m_Color);
        v("m_Intensity", m_Intensity);
        v("m_Range", m_Range);
        v("m_SpotAngle", m_SpotAngle);
        v("m_Shadows", m_Shadows);
    }
    bool takesFrameHooks() const override { return false; }

    Color color() const { return m_Color; }
    void color(const Color& c) { m_Color = c; }
    float intensity() const { return m_Intensity; }
    void intensity(float v) { m_Intensity = v; }
};
ENG_ENUM_NAMES(Light::Type, Directional, Point, Spot)

enum class FogMode { Linear, Exponential, ExponentialSquared };
ENG_ENUM_NAMES(FogMode, Linear, Exponential, ExponentialSquared)

// The global look of the 3D scene, read by every camera.
class RenderSettings {
public:
    // Getter and setter share a name throughout: without an argument it reads, with one it writes.
    static bool fog();
    static void fog(bool on);
    static Color fogColor();
    static void fogColor(const Color& c);
    static FogMode fogMode();
    static void fogMode(FogMode m);
    static float fogDensity();
    static void fogDensity(float d);
    static float fogStartDistance();
    static void fogStartDistance(float d);
    static float fogEndDistance();
    static void fogEndDistance(float d);
    static Color ambientLight();
    static void ambientLight(const Color& c);
    static Material* skybox();
    static void skybox(Material* m);
    // How much of the fog colour a point at `distance` gets, 0..1.
    static float FogFactor(float distance);
    // Back to the built-in defaults, which have fog off, unlike the defaults of
    // SceneRenderSettings below.
    static void Reset();
};

// Scene data that sets the render settings when its object becomes active.
class SceneRenderSettings : public Component {
public:
    // These defaults take effect through Apply, so a component left untouched turns on linear fog
    // from 30 to 70.
    bool m_Fog = true;
    Color m_FogColor{0.53f, 0.81f, 0.98f, 1.0f};
    FogMode m_FogMode = FogMode::Linear;
    float m_FogDensity = 0.01f;
    float m_FogStartDistance = 30.0f;
    float m_FogEndDistance = 70.0f;
    Color m_AmbientLight{0.78f, 0.78f, 0.78f, 1.0f};
    Ref<Material> m_Skybox;

    template <class V>
    void Fields(V& v) {
        v("m_Fog", m_Fog);
        v("m_FogColor", m_FogColor);
        v("m_FogMode", m_FogMode);
        v("m_FogDensity", m_FogDensity);
        v("m_FogStartDistance", m_FogStartDistance);
        v("m_FogEndDistance", m_FogEndDistance);
        v("m_AmbientLight", m_AmbientLight);
        v("m_Skybox", m_Skybox);
    }
    bool takesFrameHooks() const override { return false; }
    // There is no counterpart on disable: the values stay in force until something else sets them.
    void OnEnable() override { Apply(); }
    // Overwrites every shared setting, including the skybox when m_Skybox is empty. Fields changed
    // after enabling have no effect until this is called again.
    void Apply() const;
};

} // namespace eng
