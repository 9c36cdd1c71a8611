#pragma once
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "ui/CoreButton.h"

namespace Vantorix::UI {

// One tab of the shop: open while its container is active.
class ShopTab : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_Container;
    eng::Ref<Vantorix::Core::UI::CoreButton> m_Button; // bound in the layout; kept for authors
    eng::Ref<eng::FeedbackPlayer> m_BtnShowFeedback;
    eng::Ref<eng::FeedbackPlayer> m_BtnHideFeedback;
    eng::Ref<eng::GameObject> m_SelectedMark; // optional; shown while the tab is open

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
        v("m_Container", m_Container);
        v("m_Button", m_Button);
        v("m_BtnShowFeedback", m_BtnShowFeedback);
        v("m_BtnHideFeedback", m_BtnHideFeedback);
        v("m_SelectedMark", m_SelectedMark);
    }
    bool takesFrameHooks() const override { return false; }

    // Its container is there and switched on itself, whatever its parents are.
    bool m_IsActive() const;

    virtual void Show();
    virtual void Hide();
    // Bound to the tab's button: its group opens it.
    virtual void OnClickOpenBtn();
};

} // namespace Vantorix::UI
