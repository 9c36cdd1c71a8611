/*
 * Registers the block component under its name with the type registry.
 */
#include "combat/BuggyLevelObstacle.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(BuggyLevelObstacle, "BuggyLevelObstacle");
