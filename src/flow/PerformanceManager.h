#pragma once
#include "core/SingletonComponent.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::Managers {

// Debug counter and panel switch at boot, low-memory handling, and the debug level jump.
class PerformanceManager : public Vantorix::Core::Utilities::SingletonComponent<PerformanceManager> {
public:
    eng::Ref<eng::GameObject> m_FPSCounter;
    eng::Ref<eng::GameObject> m_DebugConsole;

    template <class V>
    void Fields(V& v) {
        v("m_FPSCounter", m_FPSCounter);
        v("m_DebugConsole", m_DebugConsole);
    }

    void Setup();
    // 1-based level number.
    void LoadLevel(int _level);
    void OnLowMemory();

    void OnEnable() override;
    void OnDisable() override;

    bool debugPanelInitialized() const { return _panelInitialized; }

private:
    int _lowMemoryListener = 0;
    bool _panelInitialized = false;
};

} // namespace Vantorix::Managers
