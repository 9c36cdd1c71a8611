#pragma once
#include "platform/spline/SplineFollower.h"

namespace Vantorix::RunnerGenerator {

// Picks the same branch at every junction the runner's follower meets.
class ConnectionSelectSystem : public eng::JunctionSelector {
public:
    int m_ConnectionIndex = 0;

    template <class V>
    void Fields(V& v) {
        JunctionSelector::Fields(v);
        v("m_ConnectionIndex", m_ConnectionIndex);
    }
    bool takesFrameHooks() const override { return false; }
    // An index outside the junction's branches is a content fault: logged, and the follower
    // stays on its spline.
    int SelectConnectedControlPoint(eng::SplineFollower& caller, const eng::SplineJunction& connection, int currentControlPoint) override;
};

} // namespace Vantorix::RunnerGenerator
