#pragma once
#include "core/Database.h"
#include "flow/State.h"

namespace Vantorix::LevelLoop {

// The states of the level loop; the first item is where the loop starts.
class LevelLoopStateDB : public Vantorix::Core::Data::Database<LevelLoopStateDB, Vantorix::Core::LevelLoop::State> {
public:
    template <class V>
    void Fields(V& v) {
        Database::Fields(v);
    }
};

} // namespace Vantorix::LevelLoop
