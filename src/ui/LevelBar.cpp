/*
 * Adds one to the level index for the label, so index 0 reads "Level 1". The show feedback is
 * initialized once at creation and reset at each disable.
 */
#include "ui/LevelBar.h"

#include <string>

#include "flow/GameManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(LevelBar, "LevelBar", "Vantorix.UI.LevelBar");

void LevelBar::OnCreate() {
    if (auto* f = m_ShowFeedback.get()) f->Initialization();
}

void LevelBar::OnEnable() {
    if (auto* t = m_LevelText.get())
        t->text("Level " + std::to_string(Vantorix::Managers::GameManager::m_CurrentLevelIndex() + 1));
}

void LevelBar::OnDisable() {
    if (auto* f = m_ShowFeedback.get()) f->ResetFeedbacks();
}

} // namespace Vantorix::UI
