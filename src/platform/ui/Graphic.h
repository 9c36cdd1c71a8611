#pragma once
#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/LiveList.h"
#include "platform/serialize/EnumInfo.h"
#include "platform/ui/Sprite.h"

namespace eng {

class Canvas;
class RectTransform;

// Base of everything drawn on a canvas. The drawn colour is the graphic's own colour times
// its render tint (white by default) times the alpha of its canvas groups. Buttons cross-fade
// the tint, so authored colours stay untouched.
class Graphic : public Component, public LiveList<Graphic> {
public:
    Color m_Color = Color::white();
    bool m_RaycastTarget = true;

    template <class V>
    void Fields(V& v) {
        v("m_Color", m_Color);
        v("m_RaycastTarget", m_RaycastTarget);
    }
    bool takesFrameHooks() const override { return false; }

    Color color() const { return m_Color; }
    void color(const Color& c) { m_Color = c; }
    bool raycastTarget() const { return m_RaycastTarget; }
    void raycastTarget(bool v) { m_RaycastTarget = v; }

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Blends the render tint to `target` over `duration` seconds (0: at once). Without
    // useAlpha the tint keeps its alpha.
    void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    Color renderTint() const;
    void renderTint(const Color& c) { CrossFadeColor(c, 0.0f, true, true); }
    // Colour × tint × group alpha.
    Color drawColor() const;

private:
    Color m_TintFrom = Color::white(), m_TintTo = Color::white();
    double m_FadeStart = 0.0;
    float m_FadeDuration = 0.0f;
    bool m_FadeUnscaled = true;
};

class MaskableGraphic : public Graphic {
public:
    bool m_Maskable = true;
    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("m_Maskable", m_Maskable);
    }
};

class Image : public MaskableGraphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Ref<Sprite> m_Sprite;
    Type m_Type = Type::Simple;
    FillMethod m_FillMethod = FillMethod::Horizontal;
    int m_FillOrigin = 0; // which edge or corner the fill grows from
    bool m_FillClockwise = true;
    float m_FillAmount = 1.0f;
    bool m_PreserveAspect = false;
    // Without a sprite: corner radius as a fraction of the shorter side (0.5 draws a circle or a
    // pill; below 0 leaves the default, rounded buttons and square panels), and a rim of
    // `m_RimWidth` (a fraction of the shorter side) in `m_RimColor`.
    float m_Roundness = -1.0f;
    Color m_RimColor{0.0f, 0.0f, 0.0f, 0.0f};
    float m_RimWidth = 0.0f;

    template <class V>
    void Fields(V& v) {
        MaskableGraphic::Fields(v);
        v("m_Sprite", m_Sprite);
        v("m_Type", m_Type);
        v("m_FillMethod", m_FillMethod);
        v("m_FillOrigin", m_FillOrigin);
        v("m_FillClockwise", m_FillClockwise);
        v("m_FillAmount", m_FillAmount);
        v("m_PreserveAspect", m_PreserveAspect);
        v("m_Roundness", m_Roundness);
        v("m_RimColor", m_RimColor);
        v("m_RimWidth", m_RimWidth);
    }

    Sprite* sprite() const { return m_Sprite.get(); }
    void sprite(Sprite* s) { m_Sprite = s; }
    float fillAmount() const { return m_FillAmount; }
    void fillAmount(float v); // clamped to 0..1
    void SetNativeSize();
};
ENG_ENUM_NAMES(Image::Type, Simple, Sliced, Tiled, Filled)
ENG_ENUM_NAMES(Image::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)

// A drop shadow drawn behind the graphic on the same object.
class Shadow : public Component {
public:
    Color m_EffectColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 m_EffectDistance{1.0f, -1.0f};
    bool m_UseGraphicAlpha = true;

    template <class V>
    void Fields(V& v) {
        v("m_EffectColor", m_EffectColor);
        v("m_EffectDistance", m_EffectDistance);
        v("m_UseGraphicAlpha", m_UseGraphicAlpha);
    }
    bool takesFrameHooks() const override { return false; }
    Color effectColor() const { return m_EffectColor; }
    void effectColor(const Color& c) { m_EffectColor = c; }
    glm::vec2 effectDistance() const { return m_EffectDistance; }
    void effectDistance(const glm::vec2& d) { m_EffectDistance = d; }
};

} // namespace eng
