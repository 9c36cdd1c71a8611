#pragma once
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::UI {

// A small banner over every screen while progress cannot be saved (a read-only or full data
// folder); the game plays on.
class SaveWarningBanner : public eng::Component {
public:
    eng::Ref<eng::GameObject> m_Banner;

    template <class V>
    void Fields(V& v) {
        v("m_Banner", m_Banner);
    }

    void OnFrame() override;
};

} // namespace Vantorix::UI
