#pragma once
#include <cstdint>

#include "platform/serialize/EnumInfo.h"

// What an item in the merge grid is: a weapon, or one of the power-ups. Count is the number
// of types, not a type.
enum class MergeableItemType : int32_t { Weapon = 0, FireRate = 1, Range = 2, AdditionalBullet = 3, Count = 4 };
ENG_ENUM_NAMES(MergeableItemType, Weapon, FireRate, Range, AdditionalBullet, Count)
