#pragma once
#include "platform/serialize/EnumInfo.h"

namespace Vantorix::RunnerGenerator {

// How a difficulty picks the groups of a track: a shuffled mix of the tiers, or a fixed list.
enum class PlacementOrder { Random = 0, Ordered = 1 };
ENG_ENUM_NAMES(PlacementOrder, Random, Ordered)

} // namespace Vantorix::RunnerGenerator
