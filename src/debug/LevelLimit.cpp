#include "debug/LevelLimit.h"

#include "platform/base/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "runner_kit/Runner.h"

namespace Vantorix::Debug {

void LevelLimit::AfterFrame() {
    auto* runner = Vantorix::RunnerGenerator::Runner::Instance();
    const eng::Scene* scene = runner ? runner->gameObject()->scene() : nullptr;
    // Told apart by id, as a reloaded level may get the memory of the one before.
    if (!scene || scene->id() == m_SceneId) return;
    m_SceneId = scene->id();
    if (++m_Started > m_Levels) eng::Application::RequestQuit();
}

} // namespace Vantorix::Debug
