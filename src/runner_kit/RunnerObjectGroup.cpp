#include "runner_kit/RunnerObjectGroup.h"

#include <cmath>

#include <glm/glm.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::RunnerObjectGroup, "RunnerObjectGroup", "Vantorix.RunnerGenerator.RunnerObjectGroup");

namespace Vantorix::RunnerGenerator {

void RunnerObjectGroup::AddObjectsToList() {
    const std::vector<NearestPointDetector*> found = gameObject()->GetComponentsInChildren<NearestPointDetector>();
    // Only the counts are compared: three found against three held leaves list and offsets alone.
    if (found.size() == m_Objects.size()) return;
    m_Objects.clear();
    for (NearestPointDetector* d : found) {
        // The offset has to be read before DetectPoint moves the object, or it would record the
        // snapped place.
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

void RunnerObjectGroup::OnAfterFrame() {
    // Looked at every eighth frame, the groups in turn: the margin covers what the camera
    // travels meanwhile.
    if ((eng::Time::frameCount() + m_AssignedSpot) % 8 != 0) return;
    const Runner* runner = Runner::Instance();
    if (!runner || runner->GetState() == GameState::Entry) return; // before the run: parts still starting
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    const float sight = eng::RenderSettings::fog() ? eng::RenderSettings::fogEndDistance() : cam->m_FarClipPlane;
    const float reach = sight + m_DozeMargin;
    // Without a sane reach nothing dozes.
    bool far = std::isfinite(reach) && reach > 0 && !m_Objects.empty();
    const glm::vec3 eye = cam->transform()->position();
    for (const auto& ref : m_Objects)
        if (const NearestPointDetector* d = ref.get(); far && d) far = glm::distance(d->transform()->position(), eye) > reach;
    if (far == m_Dozing) return;
    m_Dozing = far;
    for (eng::Component* c : gameObject()->GetComponentsInChildren<eng::Component>(true))
        if (c != this) c->doze(far);
}

} // namespace Vantorix::RunnerGenerator
