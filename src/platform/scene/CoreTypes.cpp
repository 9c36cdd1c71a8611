// The engine's own registered types.
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(eng::Transform, "Transform");
