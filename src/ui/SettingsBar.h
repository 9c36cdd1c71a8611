#pragma once
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::UI {

// The settings button with its panel of sound and haptic switches. Opened during a run, the
// panel holds the game until it closes.
class SettingsBar : public eng::Component {
public:
    eng::Ref<eng::FeedbackPlayer> m_ShowFeedback;
    eng::Ref<eng::FeedbackPlayer> m_HideFeedback;
    eng::Ref<eng::GameObject> m_HapticDisableIcon;
    eng::Ref<eng::GameObject> m_SoundDisableIcon;

    template <class V>
    void Fields(V& v) {
        v("m_ShowFeedback", m_ShowFeedback);
        v("m_HideFeedback", m_HideFeedback);
        v("m_HapticDisableIcon", m_HapticDisableIcon);
        v("m_SoundDisableIcon", m_SoundDisableIcon);
    }

    // The icons follow the save data whoever changes it; each frame too, since an open panel
    // holds the run and no physics step comes then.
    void OnPhysicsStep() override;
    void OnFrame() override { OnPhysicsStep(); }
    void OnDisable() override;
    void OnClickBtn();
    void OnClickBtnHaptic();
    void OnClickBtnSound();

    bool shown() const { return Shown; }

private:
    void Release();
    bool Shown = false;
    bool _holding = false; // this panel holds the game paused
};

} // namespace Vantorix::UI
