/*
 * Samples keyframed curves and colour gradients at a given time, holding the end values outside
 * the key range. A curve needs m_Keys sorted by time, which AddKey maintains; a gradient sorts
 * copies of its keys on each call, so their stored order is free.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace eng {

float AnimationCurve::Evaluate(float t) const {
    if (m_Keys.empty()) return 0;
    if (!std::isfinite(t)) t = m_Keys.front().time;
    if (t <= m_Keys.front().time) return m_Keys.front().value;
    if (t >= m_Keys.back().time) return m_Keys.back().value;
    // The segment holding t: the last key at or before it.
    auto it = std::upper_bound(m_Keys.begin(), m_Keys.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    // The two returns above leave t strictly between the first and last key, so both this key and
    // the one before it exist.
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    const float dt = k1.time - k0.time;
    if (!(dt > 0)) return k1.value;
    // A non-finite tangent makes the segment a step: it holds k0's value until the next key.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    // Cubic Hermite weights. Tangents are slopes per unit of time, hence the factor dt below.
    // EaseInOut from (0, 0) to (1, 1) at t = 0.25 gives h01 = 0.15625.
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

void AnimationCurve::AddKey(const Keyframe& k) {
    auto it = std::lower_bound(m_Keys.begin(), m_Keys.end(), k.time, [](const Keyframe& a, float x) { return a.time < x; });
    // A key at exactly the same time is replaced, not doubled.
    if (it != m_Keys.end() && it->time == k.time) *it = k;
    else m_Keys.insert(it, k);
}
void AnimationCurve::AddKey(float time, float value) { AddKey(Keyframe{time, value, 0, 0}); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope falls back to 0. Keys are stored as given, so
    // t0 must not exceed t1.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    AnimationCurve c;
    c.m_Keys = {{t0, v0, 0, slope}, {t1, v1, slope, 0}};
    return c;
}
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    AnimationCurve c;
    c.m_Keys = {{t0, v0, 0, 0}, {t1, v1, 0, 0}};
    return c;
}
AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    AnimationCurve c;
    c.m_Keys = {{t0, value, 0, 0}, {t1, value, 0, 0}};
    return c;
}

Color Gradient::Evaluate(float t) const {
    t = std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
    auto sample = [&](const auto& keys, auto get, auto mix, auto fallback) {
        using K = std::decay_t<decltype(keys[0])>;
        if (keys.empty()) return fallback;
        std::vector<K> sorted(keys.begin(), keys.end());
        // The stable sort keeps keys of equal time in their listed order.
        std::stable_sort(sorted.begin(), sorted.end(), [](const K& a, const K& b) { return a.time < b.time; });
        if (t <= sorted.front().time) return get(sorted.front());
        if (t >= sorted.back().time) return get(sorted.back());
        for (size_t i = 1; i < sorted.size(); ++i)
            if (t <= sorted[i].time) {
                const K& a = sorted[i - 1];
                const K& b = sorted[i];
                if (m_Mode == Mode::Fixed) return get(b); // a fixed gradient shows the next key's value
                const float span = b.time - a.time;
                return mix(get(a), get(b), span > 0 ? (t - a.time) / span : 1.0f);
            }
        return get(sorted.back());
    };
    const Color c = sample(
        m_ColorKeys, [](const GradientColorKey& k) { return k.color; }, [](Color a, Color b, float s) { return Color::Lerp(a, b, s); },
        Color::white());
    const float alpha = sample(
        m_AlphaKeys, [](const GradientAlphaKey& k) { return k.alpha; }, [](float a, float b, float s) { return a + (b - a) * s; }, 1.0f);
    // Alpha comes from the alpha keys alone; the alpha of the sampled colour is dropped.
    return {c.r, c.g, c.b, alpha};
}

} // namespace eng
