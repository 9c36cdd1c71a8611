/*
 * Works out the colour a graphic is drawn with, including a tint that fades without any per-frame
 * update. CrossFadeColor stores the two end colours, the start time and the choice of clock, and
 * renderTint computes the current tint from them when asked.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

ENG_REGISTER_TYPE(eng::Image, "Image");
ENG_REGISTER_TYPE(eng::Shadow, "Shadow");

namespace eng {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

Color Graphic::renderTint() const {
    // A finished jump and the initial state both return here, ahead of the division by the
    // duration.
    if (m_FadeDuration <= 0.0f) return m_TintTo;
    const double now = m_FadeUnscaled ? Time::unscaledTime() : Time::time();
    const float t = std::clamp(static_cast<float>((now - m_FadeStart) / m_FadeDuration), 0.0f, 1.0f);
    return Color::Lerp(m_TintFrom, m_TintTo, t);
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Read before the fields change, so a new fade starts from the tint now visible: one
    // interrupted halfway from white to black goes on from mid grey.
    const Color now = renderTint();
    Color to = target;
    if (!useAlpha) to.a = now.a;
    m_TintFrom = now;
    m_TintTo = to;
    m_FadeDuration = std::max(0.0f, duration);
    m_FadeUnscaled = ignoreTimeScale;
    // This must be the same clock that renderTint reads, or the elapsed time would mix two time
    // scales.
    m_FadeStart = ignoreTimeScale ? Time::unscaledTime() : Time::time();
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The target takes the tint's present colour, so a colour fade still running stops where it
    // is.
    Color to = renderTint();
    to.a = alpha;
    CrossFadeColor(to, duration, ignoreTimeScale, true);
}

Color Graphic::drawColor() const {
    Color c = m_Color * renderTint();
    c.a *= CanvasGroup::Alpha(gameObject());
    return c;
}

// NaN is handled first because std::clamp would let it through.
void Image::fillAmount(float v) { m_FillAmount = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite()) return;
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, static_cast<float>(sprite()->width()));
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(sprite()->height()));
}

} // namespace eng
