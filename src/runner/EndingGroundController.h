#pragma once
#include "platform/animation/AnimationCurve.h"
#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"
#include "platform/ui/Text.h"

// One ground tile of the ending: its colour, its multiplier label ("X3") and a flash through a
// gradient when it is selected.
class EndingGroundController : public eng::Component {
public:
    eng::Ref<eng::MeshRenderer> GraphicsRenderer;
    eng::Ref<eng::Text> MultiplyText;
    eng::Color RuntimeColor = eng::Color::white();
    eng::Gradient SelectionColorGradient;

    template <class V>
    void Fields(V& v) {
        v("GraphicsRenderer", GraphicsRenderer);
        v("MultiplyText", MultiplyText);
        v("RuntimeColor", RuntimeColor);
        v("SelectionColorGradient", SelectionColorGradient);
    }
    bool takesFrameHooks() const override { return false; }

    void OnEnable() override;
    // The colour shows the next time the tile is enabled.
    void ChangeColor(const eng::Color& _color, int _multiplier);
    void Select();

private:
    eng::Routine DoFlash();
    eng::RoutineId _flash{};
};
