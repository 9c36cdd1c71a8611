// The save file: any text in data.json is read leniently into a record, and whatever record it
// gives must be written and read back to the same text, so a save never drifts or loses fields.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzSupport.h"
#include "data/GameData.h"
#include "data/LenientJson.h"
#include "data/PlayerData.h"

using Vantorix::Data::Local::GameData;
using Vantorix::Data::Local::PlayerData;

namespace {

// With an empty corpus folder the run starts from the fresh record and one with every value
// changed, the two shapes a real save has.
void SeedCorpus(int argc, char** argv) {
    namespace fs = std::filesystem;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg[0] == '-') continue;
        std::error_code ec;
        if (!fs::is_directory(arg, ec) || !fs::is_empty(arg, ec)) return;
        GameData played;
        played.m_CurrentLevelIndex = 7;
        played.m_HighScore = 1234;
        played.m_CompletedLevelCount = 6;
        played.m_LevelLoopCount = 1;
        played.m_TutorialHasShown = true;
        played.m_Settings.m_IsSoundOn = false;
        played.m_Currencies.m_Coin.m_Value = 99999;
        played.m_ShopPaid.emplace_back("Skin_Red", 500);
        played.m_PendingWin.m_Active = true;
        played.m_PendingWin.m_LevelIndex = 6;
        played.m_PendingWin.m_Coins = 275;
        std::ofstream(fs::path(arg) / "fresh.json") << PlayerData::ToJson(GameData());
        std::ofstream(fs::path(arg) / "played.json") << PlayerData::ToJson(played);
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzing::QuietLog();
    SeedCorpus(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // As the loader: only an object (or null) is read; anything else is kept aside unread.
    const eng::json doc = eng::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return 0;
    GameData first;
    Vantorix::Data::ReadLenient(doc, first, "data.json");

    const std::string saved = PlayerData::ToJson(first);
    const eng::json again = eng::json::parse(saved, nullptr, false);
    if (again.is_discarded() || !again.is_object()) fuzzing::Violated("a written save is not a JSON object");
    GameData second;
    if (!Vantorix::Data::ReadLenient(again, second, "data.json").empty())
        fuzzing::Violated("a written save does not read back without problems");
    if (PlayerData::ToJson(second) != saved) fuzzing::Violated("a save read back writes a different text");
    // The copy a save makes of the record holds the same values.
    if (PlayerData::ToJson(*std::static_pointer_cast<GameData>(second.Clone())) != saved)
        fuzzing::Violated("a copied record writes a different text");
    return 0;
}
