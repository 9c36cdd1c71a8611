#pragma once
#include <string>

#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace Vantorix::UI {

// The "Level N" label; it reads the level index whenever it is enabled. When one level scene is
// replayed in debug mode, N is that scene's own number (Level05: 5).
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

    // The number a scene name ends in (Level05: 5), or `_fallback` when it ends in none or in 0.
    static int LevelNumberOf(const std::string& _sceneName, int _fallback);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Vantorix::UI
