#pragma once
#include <map>
#include <string>
#include <vector>

// What the track did to the runner and what the runner did to the track, counted for the run
// report: crashes by the other collider's tag, barriers and ropes brought down, coins picked up,
// and the bonus blocks broken at the end with the coins they paid.
struct TrackTally {
    std::map<std::string, int> crashes;
    int barriersBroken = 0; // gate barriers whose last piece went
    int ropeBarriersCut = 0; // rope barriers whose last rope went
    int ropesCut = 0;
    int sensorTriggers = 0; // walls raised by their sensor seeing the runner
    int coinsPickedUp = 0;
    double coinsFromPickups = 0;
    int blocksBroken = 0;
    double coinsFromBlocks = 0;
    // Runs of crashes: one starts when a crash is the third within kLoopWindow seconds, and
    // goes on while each next crash comes within kLoopWindow of the one before.
    int crashLoops = 0;
    static constexpr double kLoopWindow = 5.0;

    // A crash at `time` (seconds of game time), for the loop count.
    void NoteCrash(double time);

    // The running game's tally (kept with the run's other statistics).
    static TrackTally& Get();

private:
    std::vector<double> _recentCrashes; // the last three at most
    bool _inLoop = false;
};
