#pragma once
#include <cstdint>

#include "platform/serialize/EnumInfo.h"

// What a weapon gate hands over when it is passed.
enum class EGateType : int32_t { FireRate = 0, Range = 1, Money = 2, Damage = 3, Year = 4, AdditionalBullet = 5 };
ENG_ENUM_NAMES(EGateType, FireRate, Range, Money, Damage, Year, AdditionalBullet)
