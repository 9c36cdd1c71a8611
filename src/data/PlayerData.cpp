#include "data/PlayerData.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "core/Logger.h"
#include "data/LenientJson.h"
#include "data/LocalVariables.h"
#include "data/RemoteVariables.h"
#include "data/Wallet.h"
#include "platform/base/Application.h"
#include "platform/base/Files.h"
#include "platform/serialize/JsonFile.h"
#include "platform/serialize/TypeRegistry.h"

namespace Vantorix::Data::Local {

ENG_REGISTER_TYPE(PlayerData, "PlayerData", "Vantorix.Data.Local.PlayerData");

namespace {
constexpr const char* kTag = "PlayerData";

PlayerData* Data() {
    PlayerData* p = PlayerData::Instance();
    if (!p) eng::Log::Error("[PlayerData] No PlayerData asset under Programming/Assets");
    return p;
}

std::filesystem::path AsideName(const std::string& path, const char* label, int n) {
    const std::filesystem::path p(path);
    return p.parent_path() / (p.stem().string() + "." + label + "-" + std::to_string(n) + p.extension().string());
}

// Moves an unreadable save aside so that the next save cannot destroy what it held.
std::string KeepAside(const std::string& path) {
    namespace fs = std::filesystem;
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = AsideName(path, "unreadable", n);
        if (eng::Files::KindOf(aside) != eng::Files::Kind::Missing) continue;
        std::string err;
        if (eng::Files::Rename(path, aside, &err)) return aside.string();
        eng::Log::Error("[PlayerData] " + err);
        return {};
    }
    return {};
}

// Writes a copy of a save's text beside it; the name it got, or empty.
std::string CopyAside(const std::string& path, const std::string& text, const char* label) {
    for (int n = 1; n < 1000; ++n) {
        const auto aside = AsideName(path, label, n);
        if (eng::Files::KindOf(aside) != eng::Files::Kind::Missing) continue;
        std::string err;
        if (eng::Files::WriteTextAtomic(aside, text, &err)) return aside.string();
        eng::Log::Error("[PlayerData] " + err);
        return {};
    }
    return {};
}

// Keys of the stored document that the record does not have (another version's), as paths.
void UnknownKeys(const eng::json& stored, const eng::json& known, const std::string& at, std::vector<std::string>& out) {
    if (stored.is_object() && known.is_object()) {
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            const auto k = known.find(it.key());
            if (k == known.end()) out.push_back(at + "/" + it.key());
            else UnknownKeys(it.value(), *k, at + "/" + it.key(), out);
        }
    } else if (stored.is_array() && known.is_array()) {
        for (size_t i = 0; i < stored.size() && i < known.size(); ++i) UnknownKeys(stored[i], known[i], at + "/" + std::to_string(i), out);
    }
}

// A number past double range would make the parser refuse the whole file; it is read as null
// instead, so that only its field is given a fresh value (like any value of the wrong kind).
std::string WithoutHugeNumbers(const std::string& text, std::vector<std::string>& replaced) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size()) out += text[++i];
            else if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            ++i;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            size_t j = i + 1;
            while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.' || text[j] == 'e' ||
                                       text[j] == 'E' || text[j] == '+' || text[j] == '-'))
                ++j;
            const std::string token = text.substr(i, j - i);
            errno = 0;
            const double v = std::strtod(token.c_str(), nullptr);
            if (std::isinf(v)) {
                replaced.push_back(token.size() > 24 ? token.substr(0, 24) + "..." : token);
                out += "null";
            } else {
                out += token;
            }
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Saves from before the shop payments joined data.json kept them in shop.json; they are read
// from there once, entry by entry, and the file is left as it was.
void ImportShopFile(GameData& record, const std::string& folder) {
    const std::string path = folder + "/shop.json";
    if (eng::Files::KindOf(path) == eng::Files::Kind::Missing) return;
    std::string text, err;
    if (!eng::Files::ReadText(path, text, &err)) {
        Vantorix::Core::Logger::LogWarning(kTag, err + "; the shop payments in it are not used");
        return;
    }
    std::string bad;
    try {
        const eng::json doc = eng::ParseJsonText(text, path);
        const auto paid = doc.is_object() ? doc.find("paid") : doc.end();
        if (!doc.is_object() || paid == doc.end() || !paid->is_object()) throw std::runtime_error(path + ": /paid: expected object");
        for (auto it = paid->begin(); it != paid->end(); ++it) {
            const eng::json& v = it.value();
            if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > std::numeric_limits<int>::max()) {
                bad += (bad.empty() ? "" : ", ") + std::string("/paid/") + it.key();
                continue;
            }
            record.m_ShopPaid.emplace_back(it.key(), v.get<int>());
        }
    } catch (const std::exception& e) {
        Vantorix::Core::Logger::LogWarning(kTag,
                                           std::string(e.what()) + "; the shop payments in it are not used; the file is left as it was");
        return;
    }
    if (!bad.empty())
        Vantorix::Core::Logger::LogWarning(kTag, path + ": " + bad +
                                                     ": expected a whole number of coins; those entries are not used, "
                                                     "the others are; the file is left as it was");
}

void ReadSave(PlayerData& self, const std::string& path);
void TellCannotSave(PlayerData& self, const std::string& why);
void SettlePendingWin(PlayerData& self);

void RecoverFrom(const std::string& path, const std::string& why) {
    const std::string aside = KeepAside(path);
    if (aside.empty())
        Vantorix::Core::Logger::LogWarning(kTag, "Save file " + path + " is unreadable (" + why + ") and could not be moved aside");
    else Vantorix::Core::Logger::LogWarning(kTag, "Save file " + path + " is unreadable (" + why + "); kept as " + aside);
}
} // namespace

bool PlayerData::CannotSave() {
    const PlayerData* self = PlayerData::Instance();
    // The flag is set by a failed write check or a failed save, and cleared by the next save that
    // succeeds.
    return self && self->m_CannotSave;
}

std::string PlayerData::DataPath() { return eng::Application::persistentDataPath() + "/" + m_FileName; }

std::string PlayerData::ToJson(const GameData& data) { return eng::WriteFields(data).dump(); }

void PlayerData::LoadData() {
    PlayerData* self = Data();
    if (!self) return;
    const std::string path = DataPath();
    const int64_t before = Vantorix::Data::Wallet::Balance();
    self->m_SaveBlocked = false;
    self->m_SaveBlockedWhy.clear();
    self->m_KeepBeforeWrite.clear();
    ReadSave(*self, path);
    // A wallet below zero cannot be spent from or paid into sensibly.
    if (int64_t& coins = self->m_Data->m_Currencies.m_Coin.m_Value; coins < 0) {
        Vantorix::Core::Logger::LogWarning(kTag, "Save file " + path + ": /m_Currencies/m_Coin/m_Value is negative (" +
                                                     std::to_string(coins) + "); read as 0");
        coins = 0;
    }
    Vantorix::Data::Wallet::StartSession(before);
    // Found out now rather than at the first save, a minute into the run.
    std::string why;
    if (self->m_SaveBlocked) TellCannotSave(*self, self->m_SaveBlockedWhy);
    else if (!eng::Files::CheckWritable(path, &why)) TellCannotSave(*self, path + ": " + why);
    SettlePendingWin(*self);
}

namespace {
void ReadSave(PlayerData& self, const std::string& path) {
    std::string kindWhy;
    const eng::Files::Kind kind = eng::Files::KindOf(path, &kindWhy);
    if (kind == eng::Files::Kind::Missing) {
        Vantorix::Core::Logger::Log(kTag, " Player Data Can't Load. New Data Created");
        self.m_Data = std::make_shared<GameData>();
        ImportShopFile(*self.m_Data, std::filesystem::path(path).parent_path().string());
        return;
    }
    if (kind == eng::Files::Kind::Unknown) {
        // There may be a save there that we cannot see (a folder that may not be searched): it
        // is neither read nor replaced this session.
        self.m_SaveBlocked = true;
        self.m_SaveBlockedWhy = path + ": cannot be read (" + kindWhy + "); it is not replaced";
        Vantorix::Core::Logger::LogError(kTag, " Player Data Can't Load " + self.m_SaveBlockedWhy);
        self.m_Data = std::make_shared<GameData>();
        return;
    }
    std::string text, err;
    if (!eng::Files::ReadText(path, text, &err)) {
        // Unreadable by the system (permissions, a folder, a FIFO): the next save would replace
        // it with the fresh record, so it goes aside first like an unparsable one.
        const std::string aside = KeepAside(path);
        if (aside.empty()) {
            self.m_SaveBlocked = true;
            self.m_SaveBlockedWhy = err + "; it could not be moved aside and is not replaced";
            Vantorix::Core::Logger::LogError(kTag, " Player Data Can't Load " + self.m_SaveBlockedWhy);
        } else {
            Vantorix::Core::Logger::LogWarning(kTag, "Save file " + path + " is unreadable (" + err + "); kept as " + aside);
            Vantorix::Core::Logger::Log(kTag, " Player Data Can't Load. New Data Created");
        }
        self.m_Data = std::make_shared<GameData>();
        return;
    }
    auto fresh = std::make_shared<GameData>();
    eng::json doc;
    std::string refused;
    std::vector<std::string> huge;
    try {
        doc = eng::ParseJsonText(WithoutHugeNumbers(text, huge), path);
        if (!(doc.is_object() || doc.is_null())) refused = "expected an object, got " + eng::JsonTypeName(doc);
    } catch (const eng::ContentError& e) {
        refused = e.path().empty() ? e.message() : e.path() + ": " + e.message();
    }
    if (!refused.empty()) {
        RecoverFrom(path, refused);
        Vantorix::Core::Logger::Log(kTag, " Player Data Can't Load. New Data Created");
        self.m_Data = fresh;
        return;
    }
    if (doc.is_object()) {
        auto problems = ReadLenient(doc, *fresh, path);
        for (const auto& h : huge) problems.insert(problems.begin(), path + ": the number " + h + " is out of range");
        bool keptAside = false;
        if (!problems.empty()) {
            std::string list;
            for (const auto& p : problems) list += (list.empty() ? "" : "; ") + p;
            // The fields that did read are kept; the original file goes aside untouched.
            const std::string aside = KeepAside(path);
            keptAside = !aside.empty();
            Vantorix::Core::Logger::LogWarning(kTag, "Save file has fields of the wrong type, given fresh values: " + list +
                                                         (aside.empty() ? "" : "; original kept as " + aside));
        }
        std::vector<std::string> unknown;
        UnknownKeys(doc, eng::WriteFields(*fresh), "", unknown);
        if (!unknown.empty() && !keptAside) {
            std::string list;
            for (const auto& k : unknown) list += (list.empty() ? "" : ", ") + k;
            Vantorix::Core::Logger::LogWarning(kTag, "Save file " + path + " has keys this version does not know (" + list +
                                                         "); a copy is kept before it is overwritten");
            self.m_KeepBeforeWrite = text;
        }
        if (!doc.contains("m_ShopPaid")) ImportShopFile(*fresh, std::filesystem::path(path).parent_path().string());
    }
    self.m_Data = fresh;
    Vantorix::Core::Logger::Log(kTag, " Player Data Loaded " + path);
}

// A win whose reward screen was left by a crash or a quit: its coins are in the saved wallet;
// the reward the player would have had for a plain collect is paid unless one was chosen, and
// the next level is set, so that both come back together and once.
void SettlePendingWin(PlayerData& self) {
    PendingWin& pending = self.m_Data->m_PendingWin;
    if (!pending.m_Active) return;
    GameData& data = *self.m_Data;
    int64_t reward = 0;
    if (!pending.m_RewardPaid && pending.m_Coins > 0)
        reward = Vantorix::Data::Wallet::Earn(pending.m_Coins, Vantorix::Data::Wallet::Reward);
    if (data.m_CurrentLevelIndex == pending.m_LevelIndex && data.m_CurrentLevelIndex < std::numeric_limits<int>::max() - 1)
        ++data.m_CurrentLevelIndex;
    Vantorix::Core::Logger::Log(
        kTag, " The level won before the restart (index " + std::to_string(pending.m_LevelIndex) + ") is settled: " +
                  (pending.m_RewardPaid ? std::string("its reward was paid") : "reward " + std::to_string(reward) + " paid") +
                  "; next level index " + std::to_string(data.m_CurrentLevelIndex));
    pending = PendingWin{};
    PlayerData::SaveData();
}

// Said once while saving keeps failing (a read-only or full data folder), not at every save
// period; the game plays on and the screen shows it too.
void TellCannotSave(PlayerData& self, const std::string& why) {
    // The flag must be tested before it is set, or nothing would be logged. As a successful save
    // clears it, a later failure is reported again.
    if (!self.m_CannotSave) Vantorix::Core::Logger::LogError(kTag, " Player Data Can't Save " + why + "; progress cannot be saved");
    self.m_CannotSave = true;
}
} // namespace

bool PlayerData::SaveData() {
    PlayerData* self = Data();
    if (!self) return false;
    if (self->m_SaveBlocked) {
        TellCannotSave(*self, self->m_SaveBlockedWhy);
        return false;
    }
    self->m_Data = std::static_pointer_cast<GameData>(self->m_Data->Clone());
    const std::string path = DataPath();
    std::string err;
    if (!self->m_KeepBeforeWrite.empty() && eng::Files::KindOf(path) == eng::Files::Kind::Regular) {
        const std::string aside = CopyAside(path, self->m_KeepBeforeWrite, "other-version");
        if (aside.empty()) {
            TellCannotSave(*self, path + ": no copy of the other version's save could be kept; it is not replaced");
            return false;
        }
        Vantorix::Core::Logger::LogWarning(kTag, "Save file " + path + " from another version kept as " + aside);
    }
    self->m_KeepBeforeWrite.clear();
    if (!eng::Files::WriteTextAtomic(path, ToJson(*self->m_Data), &err)) {
        TellCannotSave(*self, err);
        return false;
    }
    self->m_CannotSave = false;
    Vantorix::Core::Logger::Log(kTag, " Player Data Saved " + path);
    if (self->m_Saved) self->m_Saved(path);
    return true;
}

void PlayerData::ResetData() {
    if (PlayerData* self = Data()) {
        Vantorix::Data::Wallet::SetBalance(0, Vantorix::Data::Wallet::Debug);
        self->m_Data = std::make_shared<GameData>();
        SaveData();
    }
}

int64_t PlayerData::CoinBalance() { return Vantorix::Data::Wallet::Balance(); }

int PlayerData::CountCompletedLevel() {
    PlayerData* self = Data();
    if (!self || !self->m_Data) return 0;
    int& count = self->m_Data->m_CompletedLevelCount;
    auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
    const int max = std::max(rv ? rv->m_Parameters.m_MaximumItemLevel : 5, 0);
    // Compared first, so a count saved at the int limit does not overflow.
    count = count >= max ? max : std::clamp(count + 1, 0, max);
    return count;
}

} // namespace Vantorix::Data::Local
