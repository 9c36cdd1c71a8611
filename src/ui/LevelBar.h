#pragma once
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace Vantorix::UI {

// The "Level N" label; it reads the level index whenever it is enabled.
class LevelBar : public eng::Component {
public:
    eng::Ref<eng::Text> m_LevelText;
    eng::Ref<eng::FeedbackPlayer> m_ShowFeedback;

    template <class V>
    void Fields(V& v) {
        v("m_LevelText", m_LevelText);
        v("m_ShowFeedback", m_ShowFeedback);
    }
    bool takesFrameHooks() const override { return false; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Vantorix::UI
