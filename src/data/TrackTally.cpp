/*
 * Counts runs of crashes from the times of the last three.
 */
#include "data/TrackTally.h"

#include <cmath>

void TrackTally::NoteCrash(double time) {
    if (!std::isfinite(time)) return;
    const bool continues = !_recentCrashes.empty() && time - _recentCrashes.back() <= kLoopWindow;
    _recentCrashes.push_back(time);
    if (_recentCrashes.size() > 3) _recentCrashes.erase(_recentCrashes.begin());
    if (_inLoop && continues) return;
    // Crashes at 0, 2 and 4 s start a run; one at 8 s continues it, and one at 14 s ends it.
    _inLoop = _recentCrashes.size() == 3 && time - _recentCrashes.front() <= kLoopWindow;
    if (_inLoop) ++crashLoops;
}
