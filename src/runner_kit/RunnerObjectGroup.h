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

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
        v("m_Objects", m_Objects);
        v("m_AssignedSpot", m_AssignedSpot);
    }
    bool takesFrameHooks() const override { return false; }

    // Takes in the group's active detectors and their layout, once: while their number stays
    // the same the captured offsets are kept, so snapping again does not add them up.
    virtual void AddObjectsToList();
    // Captures the layout if needed, then snaps every object onto the track.
    virtual void SyncObjectsToVolume(const eng::Spline& _path, float _volumeOffsetY);
};

} // namespace Vantorix::RunnerGenerator
