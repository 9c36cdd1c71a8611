#pragma once
#include <string>

#include "core/EventManager.h"
#include "core/SingletonComponent.h"
#include "platform/render/Light.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UIEvent.h"

namespace Vantorix::Managers {

// The level's main light and vertical-fog object, for the debug options. It sits in the loader
// scene while every level brings its own light, so it finds them in the level each time one is
// set up ("LevelSetupEnd") and then tells its listeners.
class LevelManager : public Vantorix::Core::Utilities::SingletonComponent<LevelManager> {
public:
    eng::Ref<eng::Light> m_Light_1;
    eng::Ref<eng::GameObject> m_VerticalFog;
    // The name of a level's vertical-fog object.
    std::string m_VerticalFogName = "VerticalFog";

    // After the level's objects were looked up.
    eng::Event<> OnLevelObjectsFound;

    template <class V>
    void Fields(V& v) {
        v("m_Light_1", m_Light_1);
        v("m_VerticalFog", m_VerticalFog);
        v("m_VerticalFogName", m_VerticalFogName);
    }
    bool takesFrameHooks() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // Takes the first light (directional ones first) and the vertical-fog object of the active
    // scene, keeping the old ones where the scene has none.
    void FindLevelObjects();

private:
    void OnLevelSetupEnd(const EventParams*);
};

} // namespace Vantorix::Managers
