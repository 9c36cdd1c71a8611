#pragma once
#include <glm/glm.hpp>

#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/serialize/EnumInfo.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Vantorix::Core::UI {

// The screens' button: every state change tints all graphics and texts inside it at once,
// and every release of the pointer plays the click feedback.
class CoreButton : public eng::Button {
public:
    enum class Type { Default = 0, Outlined = 1, Shadowed = 2, Transparent = 3 };

    eng::Ref<eng::FeedbackPlayer> m_ClickFeedback;
    // Look data for authoring; the running game does not read it.
    eng::Ref<eng::Graphic> m_Inline;
    eng::Ref<eng::Graphic> m_Outline;
    eng::Ref<eng::Shadow> m_Shadow;
    Type m_Type = Type::Default;
    eng::Color m_OutlineColor = eng::Color::white();
    eng::Color m_InlineColor = eng::Color::white();
    eng::Color m_ShadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 m_ShadowDistance{0.0f, -8.0f};

    template <class V>
    void Fields(V& v) {
        eng::Button::Fields(v);
        v("m_ClickFeedback", m_ClickFeedback);
        v("m_Inline", m_Inline);
        v("m_Outline", m_Outline);
        v("m_Shadow", m_Shadow);
        v("m_Type", m_Type);
        v("m_OutlineColor", m_OutlineColor);
        v("m_InlineColor", m_InlineColor);
        v("m_ShadowColor", m_ShadowColor);
        v("m_ShadowDistance", m_ShadowDistance);
    }

    void OnPointerUp(eng::PointerEventData& _eventData) override;

    void NormalState() { ApplyState(colors().m_NormalColor); }
    void HighLightState() { ApplyState(colors().m_HighlightedColor); }
    void PressState() { ApplyState(colors().m_PressedColor); }
    void SelectState() { ApplyState(colors().m_SelectedColor); }
    void DisableState() { ApplyState(colors().m_DisabledColor); }
    void ApplyState(const eng::Color& _color);

    // The block colour a state shows.
    eng::Color ColorFor(SelectionState _state) const;

protected:
    void DoStateTransition(SelectionState _state, bool _instant) override;
};
ENG_ENUM_NAMES(CoreButton::Type, Default, Outlined, Shadowed, Transparent)

} // namespace Vantorix::Core::UI
