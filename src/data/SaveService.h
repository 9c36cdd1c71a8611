#pragma once

namespace Vantorix::Data {

// The one owner of the moments the game is saved. Every save of the game goes through Save,
// named by the moment it stands for, so the save points read in one place; the write is
// PlayerData's one atomic step (wallet, upgrades, shop payments, progress and a pending win).
// Only the record's own load (a pending win settled) and reset write without coming here: they
// are part of that step.
class SaveService {
public:
    enum class Point {
        Period, // every m_SavePeriod seconds of play
        Quit,
        Pause, // sent to the background or paused for a new reason: what was won so far is kept
        LevelWon, // the win with its coins, pending until the reward screen moves on
        RewardPaid,
        NextLevel, // the advance and the end of the pending win, in one write
        LevelChosen, // a level picked by number
        HighScore,
        Upgrade, // the coins and the level they bought
        Purchase, // the coins and the item
        ShopPayments,
        Equip,
        Debug,
    };

    // Writes the save; false when it could not be written (the record keeps everything for the
    // next save that works).
    static bool Save(Point point);
};

} // namespace Vantorix::Data
