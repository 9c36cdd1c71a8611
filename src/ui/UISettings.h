/*
 * Gathers references to six interface template objects in one singleton asset. It has no logic of
 * its own: Fields passes each reference to a visitor under a text key.
 */
#pragma once
#include "core/SingletonDataAsset.h"
#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::Core::Settings {

// The user-interface templates screens are built from; an authoring aid only.
class UISettings : public Vantorix::Core::Utilities::SingletonDataAsset<UISettings> {
public:
    eng::Ref<eng::GameObject> m_ButtonBox;
    eng::Ref<eng::GameObject> m_ButtonCircle;
    eng::Ref<eng::GameObject> m_CurrencyBar;
    eng::Ref<eng::GameObject> m_StaticLevelBar;
    eng::Ref<eng::GameObject> m_SettingsBar;
    eng::Ref<eng::GameObject> m_Tutorial;

    // A new template needs a line here as well, or visitors never see it. The keys are separate
    // from the members, so renaming a member alone leaves its key unchanged.
    template <class V>
    void Fields(V& v) {
        v("m_ButtonBox", m_ButtonBox);
        v("m_ButtonCircle", m_ButtonCircle);
        v("m_CurrencyBar", m_CurrencyBar);
        v("m_StaticLevelBar", m_StaticLevelBar);
        v("m_SettingsBar", m_SettingsBar);
        v("m_Tutorial", m_Tutorial);
    }
};

} // namespace Vantorix::Core::Settings
