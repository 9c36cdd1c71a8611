#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/SingletonDataAsset.h"
#include "data/GameData.h"
#include "data/WalletLedger.h"

namespace Vantorix::Data::Local {

// Owns the player's progress and its save file "data.json" in the persistent data folder.
// The operations act on the one PlayerData asset; read the record through
// PlayerData::Instance()->m_Data on every use, since saving replaces it with a copy.
class PlayerData : public Vantorix::Core::Utilities::SingletonDataAsset<PlayerData> {
public:
    static constexpr const char* m_FileName = "data.json";
    std::shared_ptr<GameData> m_Data = std::make_shared<GameData>();
    // Coins have been held at a 64-bit limit this session (said once).
    bool m_CoinLimitWarned = false;
    // The last save failed; cleared by the next one that works.
    bool m_CannotSave = false;
    // The wallet's memory of this session (data/Wallet.h changes the coins, nothing else).
    Vantorix::Data::WalletLedger m_Ledger;
    // Saving is refused: the save on disk could not be read nor moved aside (a folder that may
    // not be searched), and writing would replace what it holds. The reason is told.
    bool m_SaveBlocked = false;
    std::string m_SaveBlockedWhy;
    // The text of a save that had keys this game does not know (another version's): a copy of
    // it is kept aside before it is first overwritten.
    std::string m_KeepBeforeWrite;
    // Told after each save that reached the disk, with the file written (soak runs read it back).
    std::function<void(const std::string& path)> m_Saved;

    template <class V>
    void Fields(V&) {}

    // Reads the save, then settles a won level whose reward screen had not moved on (its plain
    // reward paid unless one was chosen, the next level set) and saves that at once.
    static void LoadData();
    // Writes wallet, upgrades, shop payments, progress and a pending win in one atomic step.
    // True when the file was written.
    static bool SaveData();
    // True while saves fail, so the player can be told that progress is not kept.
    static bool CannotSave();
    static void ResetData();
    // The wallet's coins; 0 while there is no save record (Wallet::Balance()).
    static int64_t CoinBalance();
    // One more level won, held within 0 .. m_MaximumItemLevel; returns the count.
    static int CountCompletedLevel();

    static std::string DataPath();
    // Compact JSON of a record, keys in field order.
    static std::string ToJson(const GameData& data);
};

} // namespace Vantorix::Data::Local
