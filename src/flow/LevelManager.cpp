/*
 * Finds the main light and the vertical-fog object of the active scene each time the loop
 * announces "LevelSetupEnd", then fires OnLevelObjectsFound. By then ActionLevelSetup has made a
 * successfully loaded level the active scene.
 */
#include "flow/LevelManager.h"

#include "core/EventManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Managers {

ENG_REGISTER_TYPE(LevelManager, "LevelManager", "Vantorix.Managers.LevelManager");

void LevelManager::OnEnable() { EventManager::StartListening("LevelSetupEnd", EventListener::Of(this, &LevelManager::OnLevelSetupEnd)); }

void LevelManager::OnDisable() { EventManager::StopListening("LevelSetupEnd", EventListener::Of(this, &LevelManager::OnLevelSetupEnd)); }

void LevelManager::OnLevelSetupEnd(const EventParams*) { FindLevelObjects(); }

namespace {
eng::GameObject* FindNamed(eng::GameObject* go, const std::string& name) {
    // Depth first, an object before its children, so the first match in hierarchy order wins.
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
    for (eng::GameObject* root : scene->GetRootGameObjects()) {
        std::vector<eng::Light*> lights;
        root->GetComponentsInChildren(lights, true);
        // The first light found is held until a directional one turns up, which then stays: from
        // point, directional, directional the second is taken.
        for (eng::Light* l : lights)
            if (!light || (light->m_Type != eng::Light::Type::Directional && l->m_Type == eng::Light::Type::Directional)) light = l;
        if (!fog) fog = FindNamed(root, m_VerticalFogName);
    }
    if (light) m_Light_1 = light;
    if (fog) m_VerticalFog = fog;
    OnLevelObjectsFound.Invoke();
}

} // namespace Vantorix::Managers
