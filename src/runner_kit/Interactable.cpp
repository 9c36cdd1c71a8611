/*
 * Filters trigger contacts through a tag table and passes the accepted ones on. IsValidInteraction
 * and OnInteraction are both virtual, so a subclass can tighten the filter or replace the reaction
 * while the path between them stays the same. The table is rebuilt only when the tags differ from
 * those it was built from.
 */
#include "runner_kit/Interactable.h"

#include "core/Utilities.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::Interactable, "Interactable", "Vantorix.RunnerGenerator.Interactable");

namespace Vantorix::RunnerGenerator {

void Interactable::OnTriggerEntered(eng::Collider& other) {
    if (IsValidInteraction(other)) Reactions().Dispatch(other);
}

const Vantorix::Core::TagReactions& Interactable::Reactions() {
    // The tags are editor data that may change after creation: the table follows them.
    if (_reactionTags != m_InteractionTags) {
        _reactions.Clear();
        for (const auto& tag : m_InteractionTags) _reactions.On(tag, [this](eng::Collider& c) { OnInteraction(c); });
        _reactionTags = m_InteractionTags;
    }
    // The mask is copied on each call rather than compared, so a changed mask counts from the next
    // contact.
    _reactions.layers = m_InteractionLayers;
    return _reactions;
}

bool Interactable::IsValidInteraction(eng::Collider& _collider) { return Reactions().Accepts(_collider); }

void Interactable::PlayInteractionFeedback() {
    if (auto* fb = m_InteractionFeedback.get()) fb->PlayFeedbacks(transform()->position());
}

void Interactable::OnInteraction(eng::Collider&) {
    PlayInteractionFeedback();
    if (m_DestroyOnInteraction) DestroyObj();
}

void Interactable::DestroyObj() {
    // The delayed call holds a Ref instead of this, because the object may be gone when the delay
    // ends; the lambda then does nothing.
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

} // namespace Vantorix::RunnerGenerator
