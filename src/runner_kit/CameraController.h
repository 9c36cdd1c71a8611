#pragma once
#include <vector>

#include "core/SingletonComponent.h"
#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "runner_kit/GameState.h"

// One virtual camera object per phase, in phase order; exactly one is live at a time.
class CameraController : public Vantorix::Core::Utilities::SingletonComponent<CameraController> {
public:
    std::vector<eng::Ref<eng::GameObject>> _cameraList;

    template <class V>
    void Fields(V& v) {
        SingletonComponent::Fields(v);
        v("_cameraList", _cameraList);
    }
    bool takesFrameHooks() const override { return true; }
    void OnFirstFrame() override;

    // A phase past the end of the list leaves every camera off.
    void ChangeCamera(GameState gameState);
    // The index of the active camera, or -1.
    int activeIndex() const;
};
