/*
 * Writes the level label each time the component is enabled. The number is the zero-based level
 * index plus one, unless a debug scene is set, whose trailing digits then replace it.
 */
#include "ui/LevelBar.h"

#include <cctype>
#include <limits>
#include <string>

#include "flow/GameManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(LevelBar, "LevelBar", "Vantorix.UI.LevelBar");

void LevelBar::OnCreate() {
    if (auto* f = m_ShowFeedback.get()) f->Initialization();
}

int LevelBar::LevelNumberOf(const std::string& _sceneName, int _fallback) {
    // Walks back to the first of the trailing digits: in "Level05" start stops at 5, and the loop
    // below reads 0, then 5.
    size_t start = _sceneName.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(_sceneName[start - 1]))) --start;
    // Wider than int, so the step that passes the int limit can be seen before anything overflows.
    long long n = 0;
    for (size_t i = start; i < _sceneName.size(); ++i) {
        n = n * 10 + (_sceneName[i] - '0');
        if (n > std::numeric_limits<int>::max()) return _fallback;
    }
    return n > 0 ? static_cast<int>(n) : _fallback;
}

void LevelBar::OnEnable() {
    eng::Text* t = m_LevelText.get();
    if (!t) return;
    using Vantorix::Managers::GameManager;
    int number = GameManager::m_CurrentLevelIndex() + 1;
    // A replayed scene is not the level at the index: the index stays where the player got to.
    if (const GameManager* gm = GameManager::Instance(); gm && gm->m_IsDebug() && !gm->m_DebugSceneName.empty())
        number = LevelNumberOf(gm->m_DebugSceneName, number);
    t->text("Level " + std::to_string(number));
}

void LevelBar::OnDisable() {
    if (auto* f = m_ShowFeedback.get()) f->ResetFeedbacks();
}

} // namespace Vantorix::UI
