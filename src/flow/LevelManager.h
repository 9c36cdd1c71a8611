#pragma once
#include "core/SingletonComponent.h"
#include "platform/render/Light.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::Managers {

// The scene's main light and vertical-fog object, for the debug options.
class LevelManager : public Vantorix::Core::Utilities::SingletonComponent<LevelManager> {
public:
    eng::Ref<eng::Light> m_Light_1;
    eng::Ref<eng::GameObject> m_VerticalFog;

    template <class V>
    void Fields(V& v) {
        v("m_Light_1", m_Light_1);
        v("m_VerticalFog", m_VerticalFog);
    }
};

} // namespace Vantorix::Managers
