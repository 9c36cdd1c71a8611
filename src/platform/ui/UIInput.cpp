#include "platform/ui/UIInput.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/base/ProcessState.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace eng {

namespace {

struct PointerState {
    PointerEventData data;
    Ref<Component> press; // the handler pressed, or absent
    Ref<Component> drag;
    bool pressInside = false;
    bool overUI = false;
    unsigned long long downStamp = 0;
};

struct State {
    std::map<int, PointerState> pointers;
    Ref<GameObject> selected;
    float dragThreshold = 10.0f;
    float multiTapTime = 0.25f;
    // Counts finger downs and clicks, so that widgets can tell what came before them.
    unsigned long long stamp = 0;
    // The last click that reached a widget (0: none): a quick tap after it belongs to the same
    // gesture.
    unsigned long long clickStamp = 0;
    double clickTime = 0;
    long long clickFrame = 0;
};
State& S() {
    static auto* s = new State; // never destroyed, see ObjectTable
    return *s;
}

PointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

// The first live handler from `go` up through its parents.
Component* FindHandler(GameObject* go, bool drag) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject()->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            // A disabled handler is passed over in favour of a parent. One that is enabled but not
            // interactable still takes the press, so it does not fall through.
            if (h && c->isActiveAndEnabled() && (drag ? h->handlesDrag() : h->handlesPress())) return c.get();
        }
    return nullptr;
}

// Expects current layouts; its callers update the canvases first.
Graphic* RaycastNoLayout(const glm::vec2& position);

// Compares by handler, not by graphic, so moving from a button's background onto its label does
// not count as leaving it.
Component* PressHandlerAt(const glm::vec2& p) {
    Graphic* g = RaycastNoLayout(p);
    return g ? FindHandler(g->gameObject(), false) : nullptr;
}

// Whether a widget came up only after the event with that stamp (a finger going down, a click).
bool CameAfter(Component* c, unsigned long long stamp) {
    auto* sel = dynamic_cast<Selectable*>(c);
    return sel && sel->availableStamp() >= stamp;
}

// A press that cannot be meant for the widget under it: the widget came up after the finger
// went down, or it came up with the last click (in its frame or the next, as a screen the click
// brings up does) and this is the quick second tap of that gesture: a double tap on a button
// must not press the button of the screen it brings up, which the player has not seen yet.
bool Unseen(Component* c, unsigned long long downStamp) {
    if (!c) return false;
    if (CameAfter(c, downStamp)) return true;
    const State& st = S();
    if (!st.clickStamp || Time::unscaledTime() - st.clickTime >= st.multiTapTime) return false;
    auto* sel = dynamic_cast<Selectable*>(c);
    return sel && CameAfter(c, st.clickStamp) && sel->availableFrame() <= st.clickFrame + 1;
}

} // namespace

namespace {
Graphic* RaycastNoLayout(const glm::vec2& position) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::Active())
        if (c->isRootCanvas() && c->renderMode() != Canvas::RenderMode::WorldSpace) canvases.push_back(c);
    // Highest sorting order first, ties to the higher handle index: orders 0, 5, 5 with indices 3,
    // 7, 9 are tested as 9, 7, 3.
    std::stable_sort(canvases.begin(), canvases.end(), [](Canvas* a, Canvas* b) {
        if (a->m_SortingOrder != b->m_SortingOrder) return a->m_SortingOrder > b->m_SortingOrder;
        return a->handle().index > b->handle().index;
    });
    for (Canvas* c : canvases) {
        // Children draw after their parents, later siblings over earlier ones: test in reverse.
        std::vector<Graphic*> graphics = c->gameObject()->GetComponentsInChildren<Graphic>(false);
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* g = *it;
            if (!g->isActiveAndEnabled() || !g->raycastTarget()) continue;
            RectTransform* rt = g->rectTransform();
            if (!rt || !rt->ContainsWorldPoint(position)) continue;
            // A group that refuses rays lets the point through to whatever lies behind.
            if (!CanvasGroup::AllowsRaycasts(g->gameObject())) continue;
            return g;
        }
    }
    return nullptr;
}
} // namespace

Graphic* UIInput::RaycastGraphic(const glm::vec2& position) {
    Canvas::ForceUpdateCanvases();
    return RaycastNoLayout(position);
}

GameObject* UIInput::Raycast(const glm::vec2& position) {
    Graphic* g = RaycastGraphic(position);
    return g ? g->gameObject() : nullptr;
}

bool UIInput::IsPointerOverUI(int pointerId) {
    auto it = S().pointers.find(pointerId);
    return it != S().pointers.end() && it->second.overUI;
}

void UIInput::PointerDown(int id, const glm::vec2& position) {
    if (S().pointers.count(id)) PointerCancel(id);
    PointerState st;
    st.data.pointerId = id;
    st.data.position = st.data.pressPosition = position;
    st.downStamp = ++S().stamp;
    Graphic* g = RaycastGraphic(position);
    st.overUI = g != nullptr;
    Component* press = g ? FindHandler(g->gameObject(), false) : nullptr;
    Component* drag = g ? FindHandler(g->gameObject(), true) : nullptr;
    if (Unseen(press, st.downStamp)) press = nullptr;
    if (Unseen(drag, st.downStamp)) drag = nullptr;
    st.press = press;
    st.drag = drag;
    auto [it, _] = S().pointers.insert_or_assign(id, st);
    PointerState& s = it->second;
    if (!press) SetSelected(nullptr);
    if (PointerHandler* h = AsHandler(press)) {
        // Down before enter: a finger has no hover, so the first look is the pressed one.
        s.pressInside = true;
        h->OnPointerDown(s.data);
        if (s.press) h->OnPointerEnter(s.data);
    }
}

// Ignores ids that are not pressed, so there is no hover without a press.
void UIInput::PointerMove(int id, const glm::vec2& position) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    PointerState& s = it->second;
    Canvas::ForceUpdateCanvases();
    // Must come before the position is overwritten.
    s.data.delta = position - s.data.position;
    s.data.position = position;
    // Measures the straight distance from the press point, not the path. With a threshold of 10, a
    // move from (100, 100) to (106, 108) is exactly 10 and starts the drag.
    if (!s.data.dragging && s.drag && glm::length(position - s.data.pressPosition) >= S().dragThreshold) {
        s.data.dragging = true;
        // A drag is not a click, for the pressed widget too.
        s.data.eligibleForClick = false;
        if (PointerHandler* d = AsHandler(s.drag.get())) d->OnBeginDrag(s.data);
    }
    // The move that begins a drag also delivers its first OnDrag.
    if (s.data.dragging)
        if (PointerHandler* d = AsHandler(s.drag.get())) d->OnDrag(s.data);
    if (PointerHandler* h = AsHandler(s.press.get())) {
        const bool inside = PressHandlerAt(position) == s.press.get();
        if (inside != s.pressInside) {
            s.pressInside = inside;
            if (inside) h->OnPointerEnter(s.data);
            else h->OnPointerExit(s.data);
        }
    }
}

void UIInput::PointerUp(int id, const glm::vec2& position) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    PointerMove(id, position);
    PointerState s = it->second;
    S().pointers.erase(it);
    s.data.delta = glm::vec2(0.0f);
    if (PointerHandler* h = AsHandler(s.press.get())) {
        h->OnPointerUp(s.data);
        // The move above has just found whether the finger is still over the pressed widget. A
        // widget switched off and on again since the down is a new one to the player.
        if (s.data.eligibleForClick && s.pressInside && s.press && !CameAfter(s.press.get(), s.downStamp)) {
            // Only a click that can do something starts a gesture.
            auto* sel = dynamic_cast<Selectable*>(s.press.get());
            if (!sel || sel->IsInteractable()) {
                S().clickStamp = ++S().stamp;
                S().clickTime = Time::unscaledTime();
                S().clickFrame = Time::frameCount();
            }
            h->OnPointerClick(s.data);
        }
        // A finger that lifts no longer hovers.
        if (s.pressInside && s.press) h->OnPointerExit(s.data);
    }
    if (s.data.dragging)
        if (PointerHandler* d = AsHandler(s.drag.get())) d->OnEndDrag(s.data);
}

void UIInput::PointerCancel(int id) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    // Ends like a release, but without a last move or a click.
    PointerState s = it->second;
    S().pointers.erase(it);
    if (PointerHandler* h = AsHandler(s.press.get())) {
        h->OnPointerUp(s.data);
        if (s.pressInside && s.press) h->OnPointerExit(s.data);
    }
    if (s.data.dragging)
        if (PointerHandler* d = AsHandler(s.drag.get())) d->OnEndDrag(s.data);
}

GameObject* UIInput::currentSelected() { return S().selected.get(); }

void UIInput::SetSelected(GameObject* go) {
    GameObject* old = S().selected.get();
    if (old == go) return;
    // Changed before the callbacks, because both work out their look from currentSelected().
    S().selected = go;
    if (old)
        if (auto* sel = old->GetComponent<Selectable>()) sel->OnDeselect();
    if (go)
        if (auto* sel = go->GetComponent<Selectable>()) sel->OnSelect();
}

float UIInput::dragThreshold() { return S().dragThreshold; }
void UIInput::dragThreshold(float px) { S().dragThreshold = std::max(0.0f, px); }
unsigned long long UIInput::eventStamp() { return S().stamp; }
float UIInput::multiTapTime() { return S().multiTapTime; }
void UIInput::multiTapTime(float seconds) {
    if (std::isfinite(seconds)) S().multiTapTime = std::max(0.0f, seconds);
}

void UIInput::Reset() {
    // The count only grows: widgets still about keep the stamps they took.
    const unsigned long long stamp = S().stamp;
    S() = State{};
    S().stamp = stamp;
}

namespace {
// Exists for its initialiser, which registers the reset at start-up.
[[maybe_unused]] const bool kReset = ProcessState::Register("ui input", &UIInput::Reset);
} // namespace

} // namespace eng
