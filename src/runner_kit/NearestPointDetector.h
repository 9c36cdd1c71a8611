#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace eng {
class Spline;
}

namespace Vantorix::RunnerGenerator {

// One object of a track group; snaps itself onto the track at the nearest point, keeping its
// place inside the group as an offset.
class NearestPointDetector : public eng::Component {
public:
    glm::vec3 m_OffsetPos{0.0f}; // local position inside the group, captured by the group

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
        v("m_OffsetPos", m_OffsetPos);
    }
    bool takesFrameHooks() const override { return false; }

    // Places the object at the track's point nearest to it, raised by `_volumeOffsetY`, moved
    // sideways and up by its offset (the offset's z is not used), facing along the track.
    virtual void DetectPoint(const eng::Spline& _path, float _volumeOffsetY);
};

} // namespace Vantorix::RunnerGenerator
