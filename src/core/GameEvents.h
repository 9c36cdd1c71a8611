#pragma once
#include "platform/ui/UIEvent.h"

namespace eng {
class Transform;
}

namespace Vantorix::Managers {

// What gameplay tells the screens, bound in code: gameplay raises, the screens listen from their
// creation to their destruction, so no gameplay code names a screen. Unlike the string bus these
// are not traced: only what the screens show hangs on them.
struct GameEvents {
    // Coins were earned at `where` (`value`: before the income multiplier); the wallet has
    // already been credited.
    static eng::Event<float, eng::Transform*>& CoinsEarned();
    // The runner reached the merge area.
    static eng::Event<>& MergeAreaReached();
    // The merge phase began: the run's era slider goes out of view.
    static eng::Event<>& MergePhaseStarted();
};

} // namespace Vantorix::Managers
