/*
 * Declares a gate with two materials: one goes on the gate's own renderer when settings are
 * edited, the other on the runner's renderers when the runner passes through.
 */
#pragma once
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "runner_kit/Gate.h"

namespace Vantorix::RunnerGenerator {

// A sample gate that gives the runner's renderers its colour.
class ColorGate : public Gate {
public:
    eng::Ref<eng::MeshRenderer> m_Renderer;
    eng::Ref<eng::Material> m_GateColor;
    eng::Ref<eng::Material> m_RunnerColor;

    template <class V>
    void Fields(V& v) {
        Gate::Fields(v);
        v("m_Renderer", m_Renderer);
        v("m_GateColor", m_GateColor);
        v("m_RunnerColor", m_RunnerColor);
    }
    void OnInteraction(eng::Collider& _collider) override;
    void OnSettingsEdited() override;
};

} // namespace Vantorix::RunnerGenerator
