#include "runner_kit/Interactable.h"

#include <algorithm>
#include <cstdio>

#include "core/Utilities.h"
#include "platform/base/Log.h"
#include "platform/serialize/TypeRegistry.h"
#include "runner_kit/Collectible.h"
#include "runner_kit/ColorGate.h"
#include "runner_kit/Gate.h"
#include "runner_kit/NumericGate.h"
#include "runner_kit/Obstacle.h"
#include "runner_kit/Runner.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::Interactable, "Interactable", "Vantorix.RunnerGenerator.Interactable");
ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::Collectible, "Collectible", "Vantorix.RunnerGenerator.Collectible");
ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::Obstacle, "Obstacle", "Vantorix.RunnerGenerator.Obstacle");
ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::Gate, "Gate", "Vantorix.RunnerGenerator.Gate");
ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::NumericGate, "NumericGate", "Vantorix.RunnerGenerator.NumericGate");
ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::ColorGate, "ColorGate", "Vantorix.RunnerGenerator.ColorGate");

namespace Vantorix::RunnerGenerator {

// ---- Interactable

void Interactable::OnTriggerEntered(eng::Collider& other) {
    if (IsValidInteraction(other)) OnInteraction(other);
}

bool Interactable::IsValidInteraction(eng::Collider& _collider) {
    eng::GameObject* go = _collider.gameObject();
    if (!go) return false;
    const uint32_t mask = static_cast<uint32_t>(m_InteractionLayers);
    if (((mask >> go->layer()) & 1u) == 0) return false;
    return std::find(m_InteractionTags.begin(), m_InteractionTags.end(), go->tag()) != m_InteractionTags.end();
}

void Interactable::PlayInteractionFeedback() {
    if (auto* fb = m_InteractionFeedback.get()) fb->PlayFeedbacks(transform()->position());
}

void Interactable::OnInteraction(eng::Collider&) {
    PlayInteractionFeedback();
    if (m_DestroyOnInteraction) DestroyObj();
}

void Interactable::DestroyObj() {
    eng::Ref<Interactable> self(this);
    Vantorix::Core::Utilities::Utilities::DelayedCall(m_DestroyDelay, [self] {
        Interactable* me = self.get();
        if (!me) return;
        me->ToggleColliders(false);
        if (auto* c = me->m_Container.get()) c->SetActive(false);
    });
}

void Interactable::ToggleColliders(bool _value) {
    for (auto& c : m_Colliders)
        if (c) c->enabled(_value);
}

// ---- Collectible and Obstacle

void Collectible::OnInteraction(eng::Collider& _collider) { Interactable::OnInteraction(_collider); }

void Obstacle::OnInteraction(eng::Collider&) {
    if (auto* idle = m_IdleFeedback.get()) idle->gameObject()->SetActive(false);
    ToggleColliders(false);
    PlayInteractionFeedback();
    if (m_DestroyOnInteraction) DestroyObj();
}

// ---- Gate

bool Gate::HasInteracted(const eng::GameObject* go) const {
    for (const auto& o : m_InteractedObjects)
        if (o.get() == go) return true;
    return false;
}

bool Gate::IsValidInteraction(eng::Collider& _collider) {
    return Interactable::IsValidInteraction(_collider) && !HasInteracted(_collider.gameObject());
}

void Gate::OnInteraction(eng::Collider& _collider) {
    PlayInteractionFeedback();
    if (m_DestroyOnInteraction) DestroyObj();
    eng::GameObject* go = _collider.gameObject();
    if (!HasInteracted(go)) m_InteractedObjects.emplace_back(go);
    for (auto& g : m_RelatedGates)
        if (Gate* other = g.get(); other && other != this && !other->HasInteracted(go)) other->m_InteractedObjects.emplace_back(go);
}

// ---- NumericGate

std::string NumericGate::GetOperation() const {
    switch (m_Operation) {
    case Operation::Subtract: return "-";
    case Operation::Multiply: return "x";
    case Operation::Divide: return "%";
    default: return "+";
    }
}

void NumericGate::UpdateGateElements() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(m_Value));
    if (auto* t = m_TypeText.get()) t->text(m_GateType);
    if (auto* t = m_NumericText.get()) t->text(GetOperation() + buf);
}

void NumericGate::OnSettingsEdited() {
    if (m_TypeText && m_NumericText) UpdateGateElements();
}

// ---- ColorGate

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
        if (mr->m_Materials.empty()) mr->m_Materials.emplace_back(m_RunnerColor);
        else mr->m_Materials[0] = m_RunnerColor;
    }
}

void ColorGate::OnSettingsEdited() {
    if (auto* r = m_Renderer.get()) r->sharedMaterial(m_GateColor.get());
}

} // namespace Vantorix::RunnerGenerator
