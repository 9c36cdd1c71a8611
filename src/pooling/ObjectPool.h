#pragma once
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::Plugins::Pool {

// The waiting pool: an object that lists pooled objects, shared by poolers of the same name.
class ObjectPool : public eng::Component {
public:
    std::vector<eng::Ref<eng::GameObject>> PooledGameObjects;
    bool takesFrameHooks() const override { return false; }
};

} // namespace Vantorix::Plugins::Pool
