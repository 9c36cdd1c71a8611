#pragma once
#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/Screen.h"

namespace Vantorix::UI {

// The pause overlay: "PAUSED", a RESUME button and the sound switch. It is up exactly while
// the player's pause lasts (Escape, or the game lost the focus); its feedbacks run on unscaled
// time, since game time stands still under it.
class PauseScreen : public Vantorix::Core::UI::Screen<PauseScreen> {
public:
    eng::Ref<eng::GameObject> m_SoundDisableIcon;
    eng::Ref<eng::Text> m_SoundText;
    std::string m_SoundOnLabel = "SOUND ON";
    std::string m_SoundOffLabel = "SOUND OFF";

    template <class V>
    void Fields(V& v) {
        Screen::Fields(v);
        v("m_SoundDisableIcon", m_SoundDisableIcon);
        v("m_SoundText", m_SoundText);
        v("m_SoundOnLabel", m_SoundOnLabel);
        v("m_SoundOffLabel", m_SoundOffLabel);
    }

    // Follows the pause and the sound setting, whoever changes them.
    void OnFrame() override;
    void OnClickResumeBtn();
    void OnClickBtnSound();
};

} // namespace Vantorix::UI
