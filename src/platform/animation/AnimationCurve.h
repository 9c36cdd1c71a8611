#pragma once
#include <vector>

#include "platform/base/Color.h"
#include "platform/serialize/EnumInfo.h"

namespace eng {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0; // slope arriving at the key; infinite: hold the previous value
    float outTangent = 0; // slope leaving the key; infinite: hold this value
    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
        v("inTangent", inTangent);
        v("outTangent", outTangent);
    }
};

// Keyframes with tangents, evaluated as cubic Hermite segments; before the first key and after
// the last the end values hold.
struct AnimationCurve {
    std::vector<Keyframe> m_Keys;
    template <class V>
    void Fields(V& v) {
        v("m_Keys", m_Keys);
    }
    float Evaluate(float time) const;
    void AddKey(float time, float value);
    void AddKey(const Keyframe& k);
    int length() const { return static_cast<int>(m_Keys.size()); }
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
};

struct GradientColorKey {
    Color color;
    float time = 0;
    template <class V>
    void Fields(V& v) {
        v("color", color);
        v("time", time);
    }
};
struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    template <class V>
    void Fields(V& v) {
        v("alpha", alpha);
        v("time", time);
    }
};

// Colour over 0..1 from colour keys and alpha keys, blended or stepped.
struct Gradient {
    enum class Mode { Blend, Fixed };
    std::vector<GradientColorKey> m_ColorKeys;
    std::vector<GradientAlphaKey> m_AlphaKeys;
    Mode m_Mode = Mode::Blend;
    template <class V>
    void Fields(V& v) {
        v("m_ColorKeys", m_ColorKeys);
        v("m_AlphaKeys", m_AlphaKeys);
        v("m_Mode", m_Mode);
    }
    Color Evaluate(float time) const;
};
ENG_ENUM_NAMES(Gradient::Mode, Blend, Fixed)

} // namespace eng
