#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace eng {
class Collider;
}

namespace Vantorix::Core {

// What a component does when a collider with a given tag touches it: one table, one look-up a
// contact. Contacts on layers outside the mask, or with a tag that has no reaction, are not
// this table's.
class TagReactions {
public:
    using Reaction = std::function<void(eng::Collider&)>;

    // A second reaction for the same tag replaces the first.
    TagReactions& On(const std::string& tag, Reaction reaction);
    void Clear() { _reactions.clear(); }
    int32_t layers = -1; // bit mask; -1 is every layer

    bool Accepts(const eng::Collider& other) const;
    // Runs the reaction to `other`'s tag; false when the contact is not this table's.
    bool Dispatch(eng::Collider& other) const;

private:
    const Reaction* Find(const std::string& tag) const;
    std::vector<std::pair<std::string, Reaction>> _reactions;
};

} // namespace Vantorix::Core
