#include "runner_kit/RunnerObjectGroup.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::RunnerObjectGroup, "RunnerObjectGroup", "Vantorix.RunnerGenerator.RunnerObjectGroup");

namespace Vantorix::RunnerGenerator {

void RunnerObjectGroup::AddObjectsToList() {
    const std::vector<NearestPointDetector*> found = gameObject()->GetComponentsInChildren<NearestPointDetector>();
    if (found.size() == m_Objects.size()) return;
    m_Objects.clear();
    for (NearestPointDetector* d : found) {
        d->m_OffsetPos = d->transform()->localPosition();
        m_Objects.emplace_back(d);
    }
}

void RunnerObjectGroup::SyncObjectsToVolume(const eng::Spline& _path, float _volumeOffsetY) {
    AddObjectsToList();
    // Snapping moves objects only; a hook cannot change the list, but a detector may be gone.
    for (const eng::Ref<NearestPointDetector>& d : m_Objects)
        if (NearestPointDetector* detector = d.get()) detector->DetectPoint(_path, _volumeOffsetY);
}

} // namespace Vantorix::RunnerGenerator
