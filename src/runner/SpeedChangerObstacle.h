#pragma once
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

// A speed zone: inside it the run speed is the tuning speed plus the zone's value.
class SpeedChangerObstacle : public eng::Component {
public:
    float _speedChangeValue = 0;
    eng::Ref<eng::GameObject> _positivePlane;
    eng::Ref<eng::GameObject> _negativePlane;

    template <class V>
    void Fields(V& v) {
        v("_speedChangeValue", _speedChangeValue);
        v("_positivePlane", _positivePlane);
        v("_negativePlane", _negativePlane);
    }
    bool takesFrameHooks() const override { return true; }
    void OnFirstFrame() override;
    void OnTriggerEntered(eng::Collider& other) override;
    void OnTriggerLeft(eng::Collider& other) override;

    float GetSpeedValue() const { return _speedChangeValue; }
};
