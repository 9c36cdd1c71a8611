#pragma once
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::UI {

// A popup that hides itself m_HideDelay seconds after it was shown.
class RewardedStatePopUp : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_Container;
    float m_HideDelay = 2.0f;

    template <class V>
    void Fields(V& v) {
        v("m_Container", m_Container);
        v("m_HideDelay", m_HideDelay);
    }

    void OnFrame() override;
    void Show();
    float time() const { return m_Time; }

private:
    void Hide();
    float m_Time = 0;
};

} // namespace Vantorix::UI
