#pragma once
#include <glm/glm.hpp>

#include "platform/base/Ref.h"

namespace eng {

class GameObject;
class Graphic;

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f}; // display pixels, origin bottom left, y up
    glm::vec2 pressPosition{0.0f};
    glm::vec2 delta{0.0f}; // since the last event of this pointer
    bool dragging = false;
    bool eligibleForClick = true;
};

// A widget component that takes pointer events. The pointer goes to the first handler found
// from the topmost hit graphic up through its parents.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool handlesPress() const { return true; }
    virtual bool handlesDrag() const { return false; }
    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
};

// Where fingers meet the widgets. The input module calls these with each finger's id and its
// position in display pixels (origin bottom left, y up). A press on a widget and a release
// over the same widget, without a drag in between, is a click. A press reaches only widgets the
// player could have meant: ones on screen before the finger went down, and not ones that came up
// with a click less than multiTapTime before (the second tap of a double tap).
class UIInput {
public:
    static void PointerDown(int pointerId, const glm::vec2& position);
    static void PointerMove(int pointerId, const glm::vec2& position);
    static void PointerUp(int pointerId, const glm::vec2& position);
    // Ends a pointer without a click (finger cancelled, window lost focus).
    static void PointerCancel(int pointerId);

    // The topmost graphic that takes rays at a point, or null.
    static Graphic* RaycastGraphic(const glm::vec2& position);
    static GameObject* Raycast(const glm::vec2& position);
    static bool IsPointerOverUI(const glm::vec2& position) { return RaycastGraphic(position) != nullptr; }
    // Whether the finger went down on a widget and is still held.
    static bool IsPointerOverUI(int pointerId);

    static GameObject* currentSelected();
    static void SetSelected(GameObject* go);

    static float dragThreshold(); // pixels a finger moves before a drag starts
    static void dragThreshold(float px);
    static float multiTapTime(); // unscaled seconds; default 0.25
    // How many finger downs and clicks the widgets have been told of; a widget notes it when it
    // comes up.
    static unsigned long long eventStamp();
    static void multiTapTime(float seconds);

    // Forgets every pointer and the selection.
    static void Reset();
};

} // namespace eng
