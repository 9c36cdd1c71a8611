/*
 * Turns pointer, selection and enabled state into a tint, a click callback or a slider value. The
 * handlers for pointer, selection and enabling lead to EvaluateAndTransition, which derives a
 * single state and shows it when it differs from the one last applied. Button passes clicks on to
 * its listeners while it is interactable. Slider converts pointer positions to a fraction and then
 * a value, and Set limits that value, updates the fill and handle and reports changes.
 */
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

ENG_REGISTER_TYPE(eng::Selectable, "Selectable");
ENG_REGISTER_TYPE(eng::Button, "Button");
ENG_REGISTER_TYPE(eng::Slider, "Slider");

namespace eng {

void Selectable::interactable(bool v) {
    if (m_Interactable == v) return;
    m_Interactable = v;
    if (v) CameUp();
    if (!v && UIInput::currentSelected() == gameObject()) UIInput::SetSelected(nullptr);
    EvaluateAndTransition(false);
}

void Selectable::colors(const ColorBlock& c) {
    m_Colors = c;
    // Forced, because the state is the same while the colour that shows it may have changed.
    EvaluateAndTransition(false, true);
}

bool Selectable::IsInteractable() const { return m_Interactable && CanvasGroup::AllowsInteraction(gameObject()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order of the tests is the priority: disabled hides a press, and a selected widget under
    // the pointer shows as selected, not highlighted.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (m_PointerDown) return SelectionState::Pressed;
    if (UIInput::currentSelected() == gameObject()) return SelectionState::Selected;
    if (m_PointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant, bool force) {
    // An inactive widget records nothing; OnEnable forces the state to be shown later.
    if (!isActiveAndEnabled()) return;
    const SelectionState s = currentSelectionState();
    if (!force && m_HasApplied && s == m_Applied) return;
    m_Applied = s;
    m_HasApplied = true;
    DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (m_Transition != Transition::ColorTint) return;
    Graphic* g = targetGraphic();
    if (!g) return;
    Color c = m_Colors.m_NormalColor;
    switch (state) {
    case SelectionState::Normal: c = m_Colors.m_NormalColor; break;
    case SelectionState::Highlighted: c = m_Colors.m_HighlightedColor; break;
    case SelectionState::Pressed: c = m_Colors.m_PressedColor; break;
    case SelectionState::Selected: c = m_Colors.m_SelectedColor; break;
    case SelectionState::Disabled: c = m_Colors.m_DisabledColor; break;
    }
    g->CrossFadeColor(c * m_Colors.m_ColorMultiplier, instant ? 0.0f : m_Colors.m_FadeDuration, true, true);
}

void Selectable::CameUp() {
    m_AvailableStamp = UIInput::eventStamp();
    m_AvailableFrame = Time::frameCount();
}

void Selectable::OnEnable() {
    CameUp();
    EvaluateAndTransition(true, true);
}

void Selectable::OnDisable() {
    // Clears the pointer flags so the widget does not come back pressed or highlighted from before
    // it was disabled. Dropping m_HasApplied makes the next evaluation apply its state even if it
    // is the same one.
    m_PointerDown = m_PointerInside = false;
    m_HasApplied = false;
    if (m_Transition == Transition::ColorTint)
        if (Graphic* g = targetGraphic()) g->CrossFadeColor(Color::white(), 0.0f, true, true);
}

void Selectable::OnPointerDown(PointerEventData&) {
    // Set before the selection changes, so an evaluation during SetSelected already finds the
    // pressed state. It is set even when not interactable, so enabling interaction during a press
    // shows as pressed.
    m_PointerDown = true;
    if (IsInteractable()) UIInput::SetSelected(gameObject());
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
    m_PointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_PointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_PointerInside = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect() { EvaluateAndTransition(false); }
void Selectable::OnDeselect() { EvaluateAndTransition(false); }

void Button::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

float Slider::normalizedValue() const {
    if (m_MaxValue == m_MinValue) return 0.0f;
    // Also works with the bounds reversed: from 10 to 0, a value of 7 gives -3 / -10 = 0.3.
    return std::clamp((m_Value - m_MinValue) / (m_MaxValue - m_MinValue), 0.0f, 1.0f);
}

void Slider::normalizedValue(float n) { value(m_MinValue + (m_MaxValue - m_MinValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
    // NaN has to be replaced before the clamp, whose comparisons would let it through.
    if (std::isnan(v)) v = m_MinValue;
    // Ordering the bounds meets std::clamp's precondition when the minimum is above the maximum.
    v = std::clamp(v, std::min(m_MinValue, m_MaxValue), std::max(m_MinValue, m_MaxValue));
    if (m_WholeNumbers) v = std::round(v);
    const bool changed = v != m_Value;
    m_Value = v;
    // Runs even for an unchanged value, which OnEnable relies on to refresh the rectangles. Value
    // and visuals are both updated before listeners run, so a listener that sets the same value
    // again does not cause another notification.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a stored value within the bounds and shows it without telling listeners.
    Set(m_Value, false);
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool vertical = m_Direction == Direction::BottomToTop || m_Direction == Direction::TopToBottom;
    const bool reverse = m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = m_FillRect.get()) {
        glm::vec2 mn = fill->anchorMin(), mx = fill->anchorMax();
        // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The anchors of the other axis
        // are kept.
        mn[axis] = reverse ? 1.0f - n : 0.0f;
        mx[axis] = reverse ? 1.0f : n;
        fill->anchorMin(mn);
        fill->anchorMax(mx);
    }
    if (RectTransform* handle = m_HandleRect.get()) {
        glm::vec2 mn = handle->anchorMin(), mx = handle->anchorMax();
        // Equal anchors make the handle keep its own size along the axis. The anchor setters only
        // store, so its local position follows at the next layout.
        mn[axis] = mx[axis] = reverse ? 1.0f - n : n;
        handle->anchorMin(mn);
        handle->anchorMax(mx);
    }
}

void Slider::SetFromPointer(const glm::vec2& p) {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt || !IsInteractable()) return;
    const glm::vec3 local = rt->InverseTransformPoint(glm::vec3(p, 0.0f));
    const RectTransform::Rect r = rt->rect();
    const bool vertical = m_Direction == Direction::BottomToTop || m_Direction == Direction::TopToBottom;
    const bool reverse = m_Direction == Direction::RightToLeft || m_Direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (r.size[axis] <= 0.0f) return;
    // Measured from the rectangle's low edge: width 200 with a centred pivot and local x 50 give
    // (50 + 100) / 200 = 0.75, or 0.25 when reversed.
    float n = std::clamp((local[axis] - r.min[axis]) / r.size[axis], 0.0f, 1.0f);
    if (reverse) n = 1.0f - n;
    normalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    // The base runs first, so the widget is selected and pressed before value listeners are
    // called.
    Selectable::OnPointerDown(e);
    SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e.position); }

} // namespace eng
