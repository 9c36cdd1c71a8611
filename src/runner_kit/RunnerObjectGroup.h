#pragma once
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "runner_kit/NearestPointDetector.h"

namespace Vantorix::RunnerGenerator {

// A set of track objects laid out together; placed on one object spot of the track.
class RunnerObjectGroup : public eng::Component {
public:
    std::vector<eng::Ref<NearestPointDetector>> m_Objects;
    int m_AssignedSpot = -1; // the object spot of the track the group was placed on
    // Beyond the camera's sight (the fog's end, or the far plane) by this much, the group's parts
    // that only keep up a look (ropes, their lines, faces turned to the camera) doze.
    float m_DozeMargin = 10.0f;

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
        v("m_Objects", m_Objects);
        v("m_AssignedSpot", m_AssignedSpot);
        v("m_DozeMargin", m_DozeMargin);
    }
    bool takesFrameHooks() const override { return true; }
    // Once the run is under way (every part has started), dozes or wakes the group's parts as
    // it leaves or comes into the camera's sight. A part taken out of the group while it dozes
    // sleeps on.
    void OnAfterFrame() override;
    bool dozing() const { return m_Dozing; }

    // Takes in the group's active detectors and their layout, once: while their number stays
    // the same the captured offsets are kept, so snapping again does not add them up.
    virtual void AddObjectsToList();
    // Captures the layout if needed, then snaps every object onto the track.
    virtual void SyncObjectsToVolume(const eng::Spline& _path, float _volumeOffsetY);

private:
    bool m_Dozing = false;
};

} // namespace Vantorix::RunnerGenerator
