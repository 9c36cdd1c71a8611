#pragma once
#include <string>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::Core::UI {

// A tutorial hint: one scene object it shows or hides, hidden whenever the hint is enabled.
class Tutorial : public eng::Component {
public:
    std::string m_Id;
    eng::Ref<eng::GameObject> m_TutorialObject;

    template <class V>
    void Fields(V& v) {
        v("m_Id", m_Id);
        v("m_TutorialObject", m_TutorialObject);
    }
    bool takesFrameHooks() const override { return false; }

    void OnEnable() override { Setup(); }
    virtual void Setup() { Hide(); }
    virtual void Show() {
        if (auto* go = m_TutorialObject.get()) go->SetActive(true);
    }
    virtual void Hide() {
        if (auto* go = m_TutorialObject.get()) go->SetActive(false);
    }
};

} // namespace Vantorix::Core::UI
