#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/serialize/EnumInfo.h"

namespace eng {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InOutSine };
ENG_ENUM_NAMES(Ease, Linear, InQuad, OutQuad, InOutQuad, InOutSine)

class Tween {
public:
    static float Evaluate(Ease ease, float t);
    // Moves `target`'s local position from `from` to `to` over `duration` seconds (scaled or
    // unscaled time) after `delay`, as a routine owned by `host`. A zero duration jumps to the
    // end at once. The tween stops when the host's object is deactivated or the target is gone.
    static RoutineId MoveLocalPosition(Component& host, Transform* target, const glm::vec3& from, const glm::vec3& to, float duration,
                                       Ease ease = Ease::Linear, bool unscaledTime = false, float delay = 0.0f);
};

} // namespace eng
