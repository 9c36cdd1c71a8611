/*
 * Gives a button one tint for its whole subtree: each state transition picks a colour from the
 * colour block and ApplyState passes it to the graphics below, while a pointer release plays the
 * feedback.
 */
#include "ui/CoreButton.h"

#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace Vantorix::Core::UI {

ENG_REGISTER_TYPE(CoreButton, "CoreButton", "Vantorix.Core.UI.CoreButton");

eng::Color CoreButton::ColorFor(SelectionState _state) const {
    switch (_state) {
    case SelectionState::Highlighted: return colors().m_HighlightedColor;
    case SelectionState::Pressed: return colors().m_PressedColor;
    case SelectionState::Selected: return colors().m_SelectedColor;
    case SelectionState::Disabled: return colors().m_DisabledColor;
    // The normal state lands here, as does any value without a case of its own.
    default: return colors().m_NormalColor;
    }
}

void CoreButton::DoStateTransition(SelectionState _state, bool _instant) {
    // The base transition goes first, so the tint below is set last. _instant matters to the base
    // only; the tint uses a zero fade time either way.
    eng::Button::DoStateTransition(_state, _instant);
    ApplyState(ColorFor(_state));
}

void CoreButton::ApplyState(const eng::Color& _color) {
    eng::GameObject* go = gameObject();
    if (!go) return;
    // Inactive children too, so a label switched on later already wears the state's tint.
    for (auto* g : go->GetComponentsInChildren<eng::MaskableGraphic>(true)) g->CrossFadeColor(_color, 0.0f, true, true);
    for (auto* g : go->GetComponentsInChildren<eng::Image>(true)) g->CrossFadeColor(_color, 0.0f, true, true);
    for (auto* g : go->GetComponentsInChildren<eng::Text>(true)) g->CrossFadeColor(_color, 0.0f, true, true);
}

void CoreButton::OnPointerUp(eng::PointerEventData& _eventData) {
    eng::Button::OnPointerUp(_eventData);
    // Played after the base has handled the release, without asking whether it counted as a click.
    if (auto* f = m_ClickFeedback.get()) f->PlayFeedbacks();
}

} // namespace Vantorix::Core::UI
