#include "report/LevelLimit.h"

#include "flow/GameManager.h"
#include "platform/base/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "runner_kit/Runner.h"

namespace Vantorix::Debug {

void LevelLimit::AfterFrame() {
    auto* runner = Vantorix::RunnerGenerator::Runner::Instance();
    const eng::Scene* scene = runner ? runner->gameObject()->scene() : nullptr;
    if (!scene) return;
    // Told apart by id, as a reloaded level may get the memory of the one before.
    if (scene->id() != m_SceneId) {
        m_SceneId = scene->id();
        m_Counted = false;
        if (m_Played >= m_Levels) {
            eng::Application::RequestQuit();
            return;
        }
    }
    using State = Vantorix::Managers::GameManager::State;
    auto* gm = Vantorix::Managers::GameManager::Instance();
    if (!m_Counted && gm && gm->m_State == State::Playing) {
        m_Counted = true;
        ++m_Played;
    }
}

} // namespace Vantorix::Debug
