/*
 * Recolours a runner that passes the gate: after the base gate's reaction it finds the Runner
 * above the collider and puts m_RunnerColor on each of its renderers. The gate's own colour is
 * applied separately, when settings are edited.
 */
#include "runner_kit/ColorGate.h"

#include "platform/base/Log.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::ColorGate, "ColorGate", "Vantorix.RunnerGenerator.ColorGate");

namespace Vantorix::RunnerGenerator {

void ColorGate::OnInteraction(eng::Collider& _collider) {
    Gate::OnInteraction(_collider);
    eng::GameObject* go = _collider.gameObject();
    Runner* runner = go->GetComponentInParent<Runner>(true);
    if (!runner) {
        eng::Log::Error("ColorGate '" + gameObject()->name() + "': '" + go->name() + "' is not part of a runner");
        return;
    }
    for (auto& r : runner->m_Renderers) {
        eng::MeshRenderer* mr = r.get();
        if (!mr) continue;
        // Only the first material slot changes; a renderer with no slots is given one, as there is
        // no element 0 to assign.
        if (mr->m_Materials.empty()) mr->m_Materials.emplace_back(m_RunnerColor);
        else mr->m_Materials[0] = m_RunnerColor;
    }
}

void ColorGate::OnSettingsEdited() {
    if (auto* r = m_Renderer.get()) r->sharedMaterial(m_GateColor.get());
}

} // namespace Vantorix::RunnerGenerator
