#pragma once
#include <cstdint>

#include "platform/serialize/EnumInfo.h"

// The phase of a level; the runner owns it.
enum class GameState : int32_t { Entry = 0, Runner = 1, Simulation = 2, SimulationExit = 3, BuggyLevel = 4, Count = 5 };
ENG_ENUM_NAMES(GameState, Entry, Runner, Simulation, SimulationExit, BuggyLevel, Count)
