#pragma once
#include <string>

#include "core/EventManager.h"
#include "core/SingletonComponent.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/EnumInfo.h"
#include "platform/ui/Canvas.h"

namespace Vantorix::Core::UI {

enum class ScreenState { Shown = 0, Hidden = 1 };
ENG_ENUM_NAMES(ScreenState, Shown, Hidden)

// Helpers shared by every screen, kept out of the template.
struct ScreenLayout {
    // Display diagonal in inches; a dpi of 0 or less gives infinity.
    static float DisplayDiagonal(float widthPx, float heightPx, float dpi);
    // Phones scale by width (0), tablets from 7.5 inches on by height (1).
    static float MatchWeightFor(float diagonalInches);
    // The diagonal of the application's display.
    static float CurrentDisplayDiagonal();
    static eng::Camera* FindUICamera();
};

// A screen of the user-interface scene: a singleton whose first child is the content root.
// The show and hide feedback players bring the content root into and out of view.
template <class T>
class Screen : public Vantorix::Core::Utilities::SingletonComponent<T> {
public:
    using State = ScreenState;
    using EventParams = Vantorix::Managers::EventParams;

    State m_State = State::Hidden;
    eng::Ref<eng::Camera> m_UICamera;
    eng::Ref<eng::Canvas> m_Canvas;
    eng::Ref<eng::FeedbackPlayer> m_ShowFeedback;
    eng::Ref<eng::FeedbackPlayer> m_HideFeedback;
    eng::Ref<eng::CanvasScaler> m_CanvasScaler;

    template <class V>
    void Fields(V& v) {
        v("m_State", m_State);
        v("m_ShowFeedback", m_ShowFeedback);
        v("m_HideFeedback", m_HideFeedback);
    }

    void OnCreate() override {
        if (auto* f = m_ShowFeedback.get()) f->Initialization();
        if (auto* f = m_HideFeedback.get()) f->Initialization();
        Vantorix::Core::Utilities::SingletonComponent<T>::OnCreate();

        eng::GameObject* root = ContentRoot();
        if (root) {
            root->SetActive(true);
            m_CanvasScaler = root->template GetComponent<eng::CanvasScaler>();
        }
        m_UICamera = ScreenLayout::FindUICamera();
        if (eng::Camera* cam = m_UICamera.get()) {
            m_Canvas = this->template GetComponentInChildren<eng::Canvas>();
            if (eng::Canvas* c = m_Canvas.get()) c->worldCamera(cam);
        }
        if (eng::CanvasScaler* s = m_CanvasScaler.get())
            s->matchWidthOrHeight(ScreenLayout::MatchWeightFor(ScreenLayout::CurrentDisplayDiagonal()));
        if (root) root->SetActive(false);
    }

    // Screens that follow level-loop events listen while enabled.
    void OnEnable() override {
        if (!_showEvent.empty()) Vantorix::Managers::EventManager::StartListening(_showEvent, ShowListener());
        if (!_hideEvent.empty()) Vantorix::Managers::EventManager::StartListening(_hideEvent, HideListener());
    }
    void OnDisable() override {
        if (!_showEvent.empty()) Vantorix::Managers::EventManager::StopListening(_showEvent, ShowListener());
        if (!_hideEvent.empty()) Vantorix::Managers::EventManager::StopListening(_hideEvent, HideListener());
    }

    void OnFirstFrame() override {
        if (m_State == State::Hidden) Hide();
    }

    virtual void Show() {
        if (m_State == State::Shown) return;
        m_State = State::Shown;
        // A hide still under way would otherwise take the content away again.
        if (auto* h = m_HideFeedback.get(); h && h != m_ShowFeedback.get() && h->IsPlaying()) h->StopFeedbacks();
        if (auto* f = m_ShowFeedback.get()) f->PlayFeedbacks();
    }
    virtual void Hide() {
        m_State = State::Hidden;
        if (auto* s = m_ShowFeedback.get(); s && s != m_HideFeedback.get() && s->IsPlaying()) s->StopFeedbacks();
        if (auto* f = m_HideFeedback.get()) f->PlayFeedbacks();
    }

    // Event listeners: the parameters are not used.
    virtual void Show(const EventParams*) { Show(); }
    virtual void Hide(const EventParams*) { Hide(); }

    State state() const { return m_State; }
    eng::GameObject* ContentRoot() const {
        eng::Transform* t = this->transform();
        return t && t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
    }

protected:
    // Set by a concrete screen's constructor; empty means no listener.
    std::string _showEvent, _hideEvent;

private:
    Vantorix::Managers::EventListener ShowListener() {
        return Vantorix::Managers::EventListener(this, "Screen.Show", [this](const EventParams* p) { Show(p); });
    }
    Vantorix::Managers::EventListener HideListener() {
        return Vantorix::Managers::EventListener(this, "Screen.Hide", [this](const EventParams* p) { Hide(p); });
    }
};

} // namespace Vantorix::Core::UI
