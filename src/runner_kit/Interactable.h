#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/TagReactions.h"
#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::RunnerGenerator {

// A track object that reacts when something passes through its trigger volume: filters the
// contact by layer and tag, plays a feedback and can hide itself after a delay.
class Interactable : public eng::Component {
public:
    std::vector<eng::Ref<eng::Collider>> m_Colliders;
    eng::Ref<eng::GameObject> m_Container;
    eng::Ref<eng::FeedbackPlayer> m_InteractionFeedback;
    eng::Ref<eng::FeedbackPlayer> m_IdleFeedback;
    int32_t m_InteractionLayers = -1; // bit mask of layers; -1 is every layer
    std::vector<std::string> m_InteractionTags;
    bool m_DestroyOnInteraction = false;
    float m_DestroyDelay = 0.0f;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("m_Colliders", m_Colliders);
        v("m_Container", m_Container);
        v("m_InteractionFeedback", m_InteractionFeedback);
        v("m_IdleFeedback", m_IdleFeedback);
        v("m_InteractionLayers", m_InteractionLayers);
        v("m_InteractionTags", m_InteractionTags);
        v("m_DestroyOnInteraction", m_DestroyOnInteraction);
        v("m_DestroyDelay", m_DestroyDelay);
    }
    bool takesFrameHooks() const override { return false; }

    void OnTriggerEntered(eng::Collider& other) override;
    virtual void OnInteraction(eng::Collider& _collider);
    virtual bool IsValidInteraction(eng::Collider& _collider);
    virtual void DestroyObj();
    virtual void ToggleColliders(bool _value);

protected:
    void PlayInteractionFeedback();

private:
    // The contacts this object takes (its layers and tags), each to OnInteraction.
    const Vantorix::Core::TagReactions& Reactions();
    Vantorix::Core::TagReactions _reactions;
    std::vector<std::string> _reactionTags; // the tags the table was built from
};

} // namespace Vantorix::RunnerGenerator
