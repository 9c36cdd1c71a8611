/*
 * Maps collider tags to callbacks, searched in the order they were added. Dispatch first asks
 * Accepts about layer and tag, then runs a copy of the match.
 */
#include "core/TagReactions.h"

#include "platform/physics/Collider.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::Core {

TagReactions& TagReactions::On(const std::string& tag, Reaction reaction) {
    for (auto& [t, r] : _reactions)
        if (t == tag) {
            r = std::move(reaction);
            return *this;
        }
    _reactions.emplace_back(tag, std::move(reaction));
    return *this;
}

const TagReactions::Reaction* TagReactions::Find(const std::string& tag) const {
    for (auto& [t, r] : _reactions)
        if (t == tag) return &r;
    return nullptr;
}

bool TagReactions::Accepts(const eng::Collider& other) const {
    const eng::GameObject* go = other.gameObject();
    if (!go) return false;
    const int layer = go->layer();
    // The range test comes first, because shifting 32 bits by 32 or more is undefined.
    if (layer < 0 || layer > 31 || ((static_cast<uint32_t>(layers) >> layer) & 1u) == 0) return false;
    return Find(go->tag()) != nullptr;
}

bool TagReactions::Dispatch(eng::Collider& other) const {
    if (!Accepts(other)) return false;
    // A copy: the reaction may change the table it came from.
    const Reaction reaction = *Find(other.gameObject()->tag());
    // An empty reaction still claims the contact: nothing runs, yet the result is true.
    if (reaction) reaction(other);
    return true;
}

} // namespace Vantorix::Core
