/*
 * Shows the frame counter and starts the debug panel when a remote flag asks for it, jumps to a
 * chosen level by way of the loader scene, and turns haptics and sound off when memory runs low.
 * The low-memory listener is held from enable to disable.
 */
#include "flow/PerformanceManager.h"

#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "data/SaveService.h"
#include "platform/base/Application.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Managers {

ENG_REGISTER_TYPE(PerformanceManager, "PerformanceManager", "Vantorix.Managers.PerformanceManager");

using Vantorix::Data::Local::PlayerData;
using Vantorix::Data::Remote::RemoteVariables;

void PerformanceManager::Setup() {
    RemoteVariables* rv = RemoteVariables::Instance();
    const bool console = rv && rv->m_Parameters.m_DebugConsole;
    if (eng::GameObject* counter = m_FPSCounter.get()) counter->SetActive(console);
    if (console) {
        eng::DebugPanel::Initialize();
        _panelInitialized = true;
    }
}

void PerformanceManager::LoadLevel(int _level) {
    // The stored index counts from 0, so level 3 goes in as 2. It is written before the save so
    // that the save covers the choice.
    if (PlayerData* pd = PlayerData::Instance()) pd->m_Data->m_CurrentLevelIndex = _level - 1;
    Vantorix::Data::SaveService::Save(Vantorix::Data::SaveService::Point::LevelChosen);
    eng::SceneManager::LoadSceneAsync("LoaderScene", eng::LoadSceneMode::Single);
}

void PerformanceManager::OnLowMemory() {
    if (PlayerData* pd = PlayerData::Instance()) {
        pd->m_Data->m_Settings.m_IsHapticOn = false;
        pd->m_Data->m_Settings.m_IsSoundOn = false;
    }
    // Nothing to collect beyond this: objects and assets are freed the moment they go.
}

void PerformanceManager::OnEnable() {
    // The listener holds a reference that reads null once the manager is destroyed, so a late call
    // does nothing.
    _lowMemoryListener = eng::Application::AddLowMemoryListener([h = eng::Ref<PerformanceManager>(this)] {
        if (PerformanceManager* pm = h.get()) pm->OnLowMemory();
    });
}

void PerformanceManager::OnDisable() {
    if (_lowMemoryListener) eng::Application::RemoveLowMemoryListener(_lowMemoryListener);
    _lowMemoryListener = 0;
}

} // namespace Vantorix::Managers
