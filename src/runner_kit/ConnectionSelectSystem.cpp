/*
 * Answers a follower's junction query with one configured branch index, whatever the follower or
 * its current control point. The index is checked against each junction, since branch counts can
 * differ.
 */
#include "runner_kit/ConnectionSelectSystem.h"

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::ConnectionSelectSystem, "ConnectionSelectSystem",
                  "Vantorix.RunnerGenerator.ConnectionSelectSystem");

namespace Vantorix::RunnerGenerator {

int ConnectionSelectSystem::SelectConnectedControlPoint(eng::SplineFollower&, const eng::SplineJunction& connection, int) {
    // With 3 branches, 0 to 2 pass and 3 gives -1. The size is cast to int to keep the comparison
    // signed.
    if (m_ConnectionIndex < 0 || m_ConnectionIndex >= static_cast<int>(connection.m_Branches.size())) {
        eng::Log::Error("ConnectionSelectSystem on '" + gameObject()->name() + "': connection index " + std::to_string(m_ConnectionIndex) +
                        " is outside the junction's " + std::to_string(connection.m_Branches.size()) + " branches");
        return -1;
    }
    return m_ConnectionIndex;
}

} // namespace Vantorix::RunnerGenerator
