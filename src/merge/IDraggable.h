#pragma once
#include <glm/glm.hpp>

// Something the finger can carry around.
class IDraggable {
public:
    virtual ~IDraggable() = default;
    virtual void Drag(glm::vec3 touchPos) = 0;
};
