#pragma once
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"

// Switches the global fog for the rendering of this one camera (the screens' camera, say).
class NoFogForCamera : public eng::Component, public eng::CameraRenderHook {
public:
    bool AllowFog = false;

    template <class V>
    void Fields(V& v) {
        v("AllowFog", AllowFog);
    }
    bool takesFrameHooks() const override { return false; }

    void OnCameraBeforeRender(eng::Camera&) override;
    void OnCameraAfterRender(eng::Camera&) override;

private:
    bool FogOn = false;
};
