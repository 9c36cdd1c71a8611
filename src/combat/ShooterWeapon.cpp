/*
 * Registers both weapon asset types, each under a short and a namespace-qualified name.
 */
#include "combat/ShooterWeapon.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(_GameScripts::ShooterWeapon, "ShooterWeapon", "_GameScripts.ShooterWeapon");
ENG_REGISTER_TYPE(_GameScripts::ThrowableWeapon, "ThrowableWeapon", "_GameScripts.ThrowableWeapon");
