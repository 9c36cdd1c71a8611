#pragma once
#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/serialize/EnumInfo.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIEvent.h"
#include "platform/ui/UIInput.h"

namespace eng {

class RectTransform;

// One tint for each selection state. The defaults leave the normal look unchanged, darken a press
// to 78 percent and make a disabled widget half transparent as well.
struct ColorBlock {
    Color m_NormalColor = Color::white();
    Color m_HighlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color m_PressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color m_SelectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color m_DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Multiplies the chosen state colour when a transition is applied.
    float m_ColorMultiplier = 1.0f;
    // Ignored for instant transitions, such as the one on enabling.
    float m_FadeDuration = 0.1f;

    template <class V>
    void Fields(V& v) {
        v("m_NormalColor", m_NormalColor);
        v("m_HighlightedColor", m_HighlightedColor);
        v("m_PressedColor", m_PressedColor);
        v("m_SelectedColor", m_SelectedColor);
        v("m_DisabledColor", m_DisabledColor);
        v("m_ColorMultiplier", m_ColorMultiplier);
        v("m_FadeDuration", m_FadeDuration);
    }
};

// A widget that reacts to the pointer and shows its state by tinting its target graphic.
class Selectable : public Component, public PointerHandler {
public:
    // The order here carries no priority; currentSelectionState decides which state wins.
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
    // With None the state is still tracked, but the graphic is left alone.
    enum class Transition { None, ColorTint };

    // The widget's own switch; a canvas group can still block it while this is true.
    bool m_Interactable = true;
    Transition m_Transition = Transition::ColorTint;
    ColorBlock m_Colors;
    // May be empty: the widget then works without showing its state.
    Ref<Graphic> m_TargetGraphic;

    template <class V>
    void Fields(V& v) {
        v("m_Interactable", m_Interactable);
        v("m_Transition", m_Transition);
        v("m_Colors", m_Colors);
        v("m_TargetGraphic", m_TargetGraphic);
    }
    bool takesFrameHooks() const override { return false; }

    bool interactable() const { return m_Interactable; }
    void interactable(bool v);
    const ColorBlock& colors() const { return m_Colors; }
    void colors(const ColorBlock& c);
    Graphic* targetGraphic() const { return m_TargetGraphic.get(); }
    // Stores the reference without tinting; the new graphic gets its colour at the next transition
    // applied.
    void targetGraphic(Graphic* g) { m_TargetGraphic = g; }

    // Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return m_PointerInside; }
    bool isPointerDown() const { return m_PointerDown; }
    // When the widget last came up (was switched on or made interactable): the pointer event
    // count (UIInput::eventStamp) and the frame then. A press can only have been meant for it
    // when its finger went down later.
    unsigned long long availableStamp() const { return m_AvailableStamp; }
    long long availableFrame() const { return m_AvailableFrame; }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    // Called by UIInput::SetSelected after the selection has changed, so currentSelected() already
    // returns the new object here and in OnDeselect.
    virtual void OnSelect();
    virtual void OnDeselect();

    // Re-applies the state look when the state changed (or always when forced).
    void EvaluateAndTransition(bool instant, bool force = false);

protected:
    // Shows a state; the base tints the target graphic with the state's colour.
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    bool m_PointerInside = false;
    bool m_PointerDown = false;
    bool m_HasApplied = false;
    SelectionState m_Applied = SelectionState::Normal;
    void CameUp();
    unsigned long long m_AvailableStamp = 0;
    long long m_AvailableFrame = -1;
};
ENG_ENUM_NAMES(Selectable::SelectionState, Normal, Highlighted, Pressed, Selected, Disabled)
ENG_ENUM_NAMES(Selectable::Transition, None, ColorTint)

// Fires onClick on a click while interactable.
class Button : public Selectable {
public:
    // Left out of Fields, so listeners have to be added again in code.
    Event<> onClick;
    template <class V>
    void Fields(V& v) {
        Selectable::Fields(v);
    }
    void OnPointerClick(PointerEventData& e) override;
};

// A value between m_MinValue and m_MaxValue (0..1 by default) shown by stretching m_FillRect.
class Slider : public Selectable {
public:
    // Names the way the value grows; the two reversed directions fill from the anchor 1 end.
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    // May be greater than m_MaxValue; Set orders the two before it clamps.
    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    bool m_WholeNumbers = false;
    // Writing here directly skips the clamp, the visuals and the event. OnEnable puts a loaded
    // value through Set without notifying.
    float m_Value = 0.0f;
    Direction m_Direction = Direction::LeftToRight;
    // Both rectangles are optional, and UpdateVisuals skips an empty one.
    Ref<RectTransform> m_FillRect;
    Ref<RectTransform> m_HandleRect;
    Event<float> onValueChanged;

    template <class V>
    void Fields(V& v) {
        Selectable::Fields(v);
        v("m_MinValue", m_MinValue);
        v("m_MaxValue", m_MaxValue);
        v("m_WholeNumbers", m_WholeNumbers);
        v("m_Value", m_Value);
        v("m_Direction", m_Direction);
        v("m_FillRect", m_FillRect);
        v("m_HandleRect", m_HandleRect);
    }

    float value() const { return m_Value; }
    // Notifies only when the limited and rounded result differs from the stored value.
    void value(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void normalizedValue(float n);

    // Without this UIInput would not choose the slider as a drag target and OnDrag would not
    // arrive.
    bool handlesDrag() const override { return true; }
    void OnEnable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void UpdateVisuals();

private:
    void Set(float v, bool notify);
    void SetFromPointer(const glm::vec2& p);
};
ENG_ENUM_NAMES(Slider::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom)

} // namespace eng
