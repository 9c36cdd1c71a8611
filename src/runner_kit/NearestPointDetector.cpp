/*
 * Projects the object's current position onto a spline, then moves and turns it to match the point
 * found.
 */
#include "runner_kit/NearestPointDetector.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/spline/Spline.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::NearestPointDetector, "NearestPointDetector", "Vantorix.RunnerGenerator.NearestPointDetector");

namespace Vantorix::RunnerGenerator {

void NearestPointDetector::DetectPoint(const eng::Spline& _path, float _volumeOffsetY) {
    const eng::SplineSample nearest = _path.Project(transform()->position());
    const glm::vec3 p = nearest.position;
    // The offset is added to x and y as they stand: a track point at x 4 with an offset of 1.5
    // gives 5.5.
    transform()->position({p.x + m_OffsetPos.x, p.y + m_OffsetPos.y + _volumeOffsetY, p.z});
    transform()->rotation(nearest.rotation());
}

} // namespace Vantorix::RunnerGenerator
