#pragma once

// What ends the run when the runner, or a weapon it carries, reaches the buggy obstacle at the
// end of the track. The runner's collision controller does it; combat finds it through the
// runner without knowing it.
class IBuggyObstacleReaction {
public:
    virtual void ReachBuggyObstacle() = 0;

protected:
    ~IBuggyObstacleReaction() = default;
};
