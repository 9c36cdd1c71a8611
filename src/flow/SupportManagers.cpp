/*
 * Holds the small managers around a level: debug switches and low memory, the lookup of the
 * level's light and fog, the timer behind the rating prompt, and the tutorial requests. They do
 * not call one another; what they need comes from the player data, the remote variables and the
 * event bus. The light and fog are searched for when "LevelSetupEnd" arrives, which only happens
 * while LevelManager is enabled.
 */
#include "core/EventManager.h"
#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "data/SaveService.h"
#include "flow/AdsManager.h"
#include "flow/GameManager.h"
#include "flow/LevelManager.h"
#include "flow/PerformanceManager.h"
#include "flow/TutorialManager.h"
#include "platform/base/Application.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace Vantorix::Managers {

ENG_REGISTER_TYPE(PerformanceManager, "PerformanceManager", "Vantorix.Managers.PerformanceManager");
ENG_REGISTER_TYPE(AdsManager, "AdsManager", "Vantorix.Managers.AdsManager");
ENG_REGISTER_TYPE(TutorialManager, "TutorialManager", "Vantorix.Managers.TutorialManager");
ENG_REGISTER_TYPE(LevelManager, "LevelManager", "Vantorix.Managers.LevelManager");

using Vantorix::Data::Local::PlayerData;
using Vantorix::Data::Remote::RemoteVariables;

void PerformanceManager::Setup() {
    RemoteVariables* rv = RemoteVariables::Instance();
    // Missing remote variables count as the flag being off, so the counter is hidden and the panel
    // is not started.
    const bool console = rv && rv->m_Parameters.m_DebugConsole;
    if (eng::GameObject* counter = m_FPSCounter.get()) counter->SetActive(console);
    if (console) {
        eng::DebugPanel::Initialize();
        _panelInitialized = true;
    }
}

void PerformanceManager::LoadLevel(int _level) {
    // Callers count levels from 1, the player data from 0: level 1 is stored as 0.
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
    _lowMemoryListener = eng::Application::AddLowMemoryListener([h = eng::Ref<PerformanceManager>(this)] {
        if (PerformanceManager* pm = h.get()) pm->OnLowMemory();
    });
}

void PerformanceManager::OnDisable() {
    // An id of 0 stands for no listener, so a second disable removes nothing.
    if (_lowMemoryListener) eng::Application::RemoveLowMemoryListener(_lowMemoryListener);
    _lowMemoryListener = 0;
}

void LevelManager::OnEnable() { EventManager::StartListening("LevelSetupEnd", EventListener::Of(this, &LevelManager::OnLevelSetupEnd)); }

void LevelManager::OnDisable() { EventManager::StopListening("LevelSetupEnd", EventListener::Of(this, &LevelManager::OnLevelSetupEnd)); }

void LevelManager::OnLevelSetupEnd(const EventParams*) { FindLevelObjects(); }

namespace {
// Searches depth first and tests the object before its children, so the first match in hierarchy
// order wins; null when no name is equal.
eng::GameObject* FindNamed(eng::GameObject* go, const std::string& name) {
    if (go->name() == name) return go;
    for (eng::Transform* c : go->transform()->children())
        if (eng::GameObject* found = FindNamed(c->gameObject(), name)) return found;
    return nullptr;
}
} // namespace

void LevelManager::FindLevelObjects() {
    eng::Scene* scene = eng::SceneManager::GetActiveScene();
    if (!scene) return;
    eng::Light* light = nullptr;
    eng::GameObject* fog = nullptr;
    // The first light found is only a stopgap until a directional one turns up, and the first
    // directional light then stays. With a point light followed by two directional ones, the first
    // of those two is chosen.
    for (eng::GameObject* root : scene->GetRootGameObjects()) {
        std::vector<eng::Light*> lights;
        root->GetComponentsInChildren(lights, true);
        for (eng::Light* l : lights)
            if (!light || (light->m_Type != eng::Light::Type::Directional && l->m_Type == eng::Light::Type::Directional)) light = l;
        if (!fog) fog = FindNamed(root, m_VerticalFogName);
    }
    // What was not found keeps its earlier reference. The event below is raised either way, so its
    // listeners cannot take it as proof that both objects exist.
    if (light) m_Light_1 = light;
    if (fog) m_VerticalFog = fog;
    OnLevelObjectsFound.Invoke();
}

float AdsManager::m_RateUsCooldown() const {
    RemoteVariables* rv = RemoteVariables::Instance();
    return rv ? rv->m_Parameters.m_RateUsCooldown : 2.0f;
}

// Writes into the shared remote record, so other readers of it see the new value; without a record
// the value is dropped.
void AdsManager::m_RateUsCooldown(float value) {
    if (RemoteVariables* rv = RemoteVariables::Instance()) rv->m_Parameters.m_RateUsCooldown = value;
}

void AdsManager::OnAfterFrame() {
    GameManager* gm = GameManager::Instance();
    // Time counts only in the Playing state, so menus and other states do not bring the prompt
    // closer.
    if (gm && gm->m_State == GameManager::State::Playing) m_RateUsTimer += eng::Time::deltaTime();
}

void AdsManager::ShowRateUs() {
    // The timer has to exceed the cooldown: with 2, a timer of exactly 2 is still too early. A
    // request that comes too early leaves the timer running.
    if (m_RateUsTimer > m_RateUsCooldown()) {
        m_RateUsTimer = 0;
        eng::Log::Info("Rate Us Show");
    }
}

void TutorialManager::ShowTutorial(const std::string& _id) { EventManager::TriggerEvent("OnTutorialShow", EventParams{{"id", _id}}); }

void TutorialManager::HideTutorial(const std::string& _id) { EventManager::TriggerEvent("OnTutorialHide", EventParams{{"id", _id}}); }

} // namespace Vantorix::Managers
