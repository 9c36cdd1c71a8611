/*
 * Adds up frame time and hides the container once the delay is reached.
 */
#include "ui/RewardedStatePopUp.h"

#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(RewardedStatePopUp, "RewardedStatePopUp", "Vantorix.UI.RewardedStatePopUp");

void RewardedStatePopUp::OnFrame() {
    m_Time += eng::Time::deltaTime();
    // The count runs on after hiding, so Hide repeats each frame until Show sets the time back to
    // zero.
    if (m_Time >= m_HideDelay) Hide();
}

void RewardedStatePopUp::Show() {
    m_Time = 0;
    if (auto* go = m_Container.get()) go->SetActive(true);
}

void RewardedStatePopUp::Hide() {
    if (auto* go = m_Container.get()) go->SetActive(false);
}

} // namespace Vantorix::UI
