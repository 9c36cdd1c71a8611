#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/TrackTally.h"
#include "platform/base/Handle.h"
#include "platform/scene/RuntimeModule.h"
#include "platform/scene/Scene.h"

namespace Vantorix::Debug {

// Watches the run and writes a JSON summary when it ends: for each level played, its index and
// scene, the gates the runner passed in order with what they handed over, the last phase reached,
// where the runner was on the track (0..1) and how fast it ran then, the player's collected
// stats, and what met the runner on the track: crashes by the tag of what it ran into, enemies
// killed, gate barriers broken, rope barriers and single ropes cut, walls raised by their sensor,
// coins picked up and their value,
// bonus blocks broken at the end and the coins they paid;
// and the merge phase: items freed from their ropes (in all and by item type), items that took a grid cell (spawns
// included), merges, the highest item level in the grid, the DPS label when the phase ended, the
// levels of the weapons the exit figure mounted, and whether the phase ended; the times a pad
// lifted the runner or changed its speed, by pad kind, and what the exit run's gates changed on
// the exit figure's fire rate, range and bullets.
//   {"levels": [{"index": 0, "scene": "Level01", "gates": [{"type": "Range", "value": 5}],
//                "lastState": "Simulation", "trackPosition": 0.93, "runSpeed": 0, "stats": {...},
//                "crashes": {"RunnerObstacle": 1}, "enemiesKilled": 1, "barriersBroken": 1,
//                "ropeBarriersCut": 1, "ropesCut": 2, "sensorTriggers": 1, "coinsPickedUp": 3, "coinsFromPickups": 30,
//                "blocksBroken": 2, "coinsFromBlocks": 20, "itemsFreed": 4,
//                "itemsFreedByType": {"FireRate": 1, "Range": 1, "Weapon": 2}, "itemsInGrid": 4, "merges": 1, "highestItemLevel": 2,
//                "dpsAtMergeEnd": 16.5, "weaponsMounted": [2], "simulationFinished": true,
//                "padsUsed": {"JumpPad": 1}, "exitStatChanges": {"fireRate": 1, "range": 0, "bullets": 1}, ...,
//                "balanceAfter": 140, "ledger": {"pickup": 30, "enemy": 0, "block": 20, "reward": 50,
//                "upgrade": -10, "shop": 0, "debug": 0}, ...,
//                "soundsPlayed": {"shot": 40, "coin": 3}, "equippedSkin": "Skin_Red", "equippedTrail": "Trail_None"}]}
// Sounds are counted by clip name as the audio records them (the silent backend too); those of
// the menus before the first level go to the first level.
class RunReport : public eng::RuntimeModule {
public:
    // With a level limit (the run's --levels) the report ends as the level after the last
    // appears: that one is not played.
    explicit RunReport(std::string path, int levelLimit = 0) : m_Path(std::move(path)), m_LevelLimit(levelLimit) {}
    const char* moduleName() const override { return "run-report"; }
    eng::FramePhase phase() const override { return eng::FramePhase::GameHooks; }
    int rankInPhase() const override { return 3; }
    void AfterFrame() override;
    void Shutdown() override;

    // Checks that the report file can be written; false with a message naming it.
    static bool CheckWritable(const std::string& path, std::string* error);
    // Writes the summary now; false (with one logged error) when the file cannot be written.
    bool Write();
    nlohmann::ordered_json ToJson() const;

    struct Level {
        int index = 0;
        std::string scene;
        std::vector<std::pair<std::string, float>> gates;
        std::string lastState = "Entry";
        double trackPosition = 0;
        float runSpeed = 0;
        nlohmann::ordered_json stats = nlohmann::ordered_json::object();
        size_t gatesAtStart = 0; // passed gates already listed when the level began
        // What the track did and what was done to it during this level.
        TrackTally track;
        int enemiesKilled = 0;
        TrackTally trackAtStart; // the counts already made when the level began
        int killedAtStart = 0;
        std::map<std::string, int> padsAtStart, padsUsed; // pad kind -> motion changes
        // The merge phase, read from the level's own grid, holders and exit figure.
        int itemsFreed = 0;
        std::map<std::string, int> itemsFreedByType; // item type name -> items freed
        int itemsInGrid = 0;
        int merges = 0;
        int highestItemLevel = 0;
        float dpsAtMergeEnd = 0;
        std::vector<int> weaponsMounted;
        float exitFireRate = 0, exitRange = 0; // what the exit run's gates changed on the figure
        int exitBullets = 0;
        bool simulationFinished = false;
        // From play to the next level: whether it was won, the ending's score, and the coins.
        bool played = false;
        bool completed = false;
        float distancePastFinish = 0;
        float highScore = 0;
        int multiplierClaimed = 0;
        int64_t levelCoins = 0;
        int64_t rewardCoins = 0;
        int64_t balanceAfter = 0;
        // The wallet's changes during this level by source (spending negative), and where the
        // wallet's totals stood when it began.
        std::map<std::string, int64_t> ledger;
        std::map<std::string, int64_t> ledgerAtStart;
        int rewardsAtStart = 0;
        double playSeconds = 0;
        struct Upgrade {
            std::string id;
            int level = 0;
            int64_t cost = 0;
        };
        std::vector<Upgrade> upgradesBought; // on the wait screen before this level
        std::map<std::string, int> soundsPlayed;
        // What the runner wore from the shop when the level was played (or last seen).
        std::string equippedSkin;
        std::string equippedTrail;
    };
    const std::vector<Level>& levels() const { return m_Levels; }

private:
    static void ReadMergePhase(const eng::Scene* scene, Level& l);
    std::string m_Path;
    std::vector<Level> m_Levels;
    int m_LevelSceneId = -1;
    bool m_Written = false;
    void WatchUpgrades();
    void TrackOutcome(Level& l);
    static void TrackCoins(Level& l);
    static void TrackLooks(Level& l);
    eng::Handle m_UpgradeSource; // the upgrade manager listened to
    int m_UpgradeListener = 0;
    std::vector<Level::Upgrade> m_PendingUpgrades; // bought before the next level's entry exists
    int m_LevelLimit = 0;
    bool m_Ended = false; // past the level limit
    uint64_t m_SoundsSeen = 0; // audio plays already counted
    std::map<std::string, int> m_PendingSounds; // played before the first level began
    void CountSounds();
};

} // namespace Vantorix::Debug
