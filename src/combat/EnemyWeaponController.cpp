/*
 * Registers the rifle marker component under its name with the type registry.
 */
#include "combat/EnemyWeaponController.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(EnemyWeaponController, "EnemyWeaponController");
