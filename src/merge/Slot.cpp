/*
 * Registers Slot by name; its members are all in the header.
 */
#include "merge/Slot.h"

#include "combat/HandWeaponController.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Slot, "Slot");
