/*
 * Registers the emitter under its short and namespace-qualified names.
 */
#include "core/CollisionEmitter.h"

#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Core {
ENG_REGISTER_TYPE(CollisionEmitter, "CollisionEmitter", "Vantorix.Core.CollisionEmitter");
}
