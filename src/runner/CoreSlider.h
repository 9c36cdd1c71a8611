#pragma once
#include <functional>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

// The weapon-era progress bar: a fill, the icons of the current and next weapon and their
// era years.
class CoreSlider : public eng::Component {
public:
    eng::Ref<eng::Image> m_Fill;
    eng::Ref<eng::Image> m_LeftImage;
    eng::Ref<eng::Image> m_RightImage;
    std::vector<eng::Ref<eng::Sprite>> m_SpriteList;
    eng::Ref<eng::Text> m_LeftYearText;
    eng::Ref<eng::Text> m_RightYearText;

    template <class V>
    void Fields(V& v) {
        v("m_Fill", m_Fill);
        v("m_LeftImage", m_LeftImage);
        v("m_RightImage", m_RightImage);
        v("m_SpriteList", m_SpriteList);
        v("m_LeftYearText", m_LeftYearText);
        v("m_RightYearText", m_RightYearText);
    }
    bool takesFrameHooks() const override { return false; }

    void SetImages(int index);
    void SetValue(float _amount);
    void SetValueLerp(float _amount, float _duration);
    eng::Routine IESetValueLerp(float _targetCount, float _duration);

    float fillAmount() const;

    // The screens say where to find the sliders they show, so the runner fills them without
    // knowing the screens; asked at each use, as a screen may change its slider. None until a
    // screen has said, or when it answers none.
    enum class Where { TapToPlay, GameScreen };
    static CoreSlider* On(Where where);
    static void Place(Where where, std::function<CoreSlider*()> find);

private:
    eng::RoutineId _fillRoutine;
};
