#pragma once
#include <map>
#include <string>

// What the track did to the runner and what the runner did to the track, counted for the run
// report: crashes by the other collider's tag, barriers and ropes brought down, coins picked up,
// and the bonus blocks broken at the end with the coins they paid.
struct TrackTally {
    std::map<std::string, int> crashes;
    int barriersBroken = 0;   // gate barriers whose last piece went
    int ropeBarriersCut = 0;  // rope barriers whose last rope went
    int ropesCut = 0;
    int coinsPickedUp = 0;
    double coinsFromPickups = 0;
    int blocksBroken = 0;
    double coinsFromBlocks = 0;

    static TrackTally& Get();
    static void Clear() { Get() = TrackTally{}; }
};
