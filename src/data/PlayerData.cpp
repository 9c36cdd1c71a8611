#include "data/PlayerData.h"

#include <algorithm>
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

// Moves an unreadable save aside so that the next save cannot destroy what it held.
std::string KeepAside(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path p(path);
    for (int n = 1; n < 1000; ++n) {
        fs::path aside = p.parent_path() / (p.stem().string() + ".unreadable-" + std::to_string(n) + p.extension().string());
        if (eng::Files::Exists(aside)) continue;
        std::string err;
        if (eng::Files::Rename(p, aside, &err)) return aside.string();
        eng::Log::Error("[PlayerData] " + err);
        return {};
    }
    return {};
}

void ReadSave(PlayerData& self, const std::string& path);
void TellCannotSave(PlayerData& self, const std::string& why);

void RecoverFrom(const std::string& path, const std::string& why) {
    const std::string aside = KeepAside(path);
    if (aside.empty())
        Vantorix::Core::Logger::LogWarning(kTag, "Save file " + path + " is unreadable (" + why + ") and could not be moved aside");
    else
        Vantorix::Core::Logger::LogWarning(kTag, "Save file " + path + " is unreadable (" + why + "); kept as " + aside);
}
} // namespace

bool PlayerData::CannotSave() {
    const PlayerData* self = PlayerData::Instance();
    return self && self->m_CannotSave;
}

std::string PlayerData::DataPath() { return eng::Application::persistentDataPath() + "/" + m_FileName; }

std::string PlayerData::ToJson(const GameData& data) { return eng::WriteFields(data).dump(); }

void PlayerData::LoadData() {
    PlayerData* self = Data();
    if (!self) return;
    const std::string path = DataPath();
    const int64_t before = Vantorix::Data::Wallet::Balance();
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
    if (!eng::Files::CheckWritable(path, &why)) TellCannotSave(*self, path + ": " + why);
}

namespace {
void ReadSave(PlayerData& self, const std::string& path) {
    if (!eng::Files::Exists(path)) {
        Vantorix::Core::Logger::Log(kTag, " Player Data Can't Load. New Data Created");
        self.m_Data = std::make_shared<GameData>();
        return;
    }
    std::string text, err;
    if (!eng::Files::ReadText(path, text, &err)) {
        // Unreadable by the system (permissions, a folder): the next save would replace it with
        // the fresh record, so it goes aside first like an unparsable one.
        RecoverFrom(path, err);
        Vantorix::Core::Logger::Log(kTag, " Player Data Can't Load. New Data Created");
        self.m_Data = std::make_shared<GameData>();
        return;
    }
    auto fresh = std::make_shared<GameData>();
    eng::json doc;
    std::string refused;
    try {
        doc = eng::ParseJsonText(text, path);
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
        const auto problems = ReadLenient(doc, *fresh, path);
        if (!problems.empty()) {
            std::string list;
            for (const auto& p : problems) list += (list.empty() ? "" : "; ") + p;
            // The fields that did read are kept; the original file goes aside untouched.
            const std::string aside = KeepAside(path);
            Vantorix::Core::Logger::LogWarning(kTag, "Save file has fields of the wrong type, given fresh values: " + list +
                                                         (aside.empty() ? "" : "; original kept as " + aside));
        }
    }
    self.m_Data = fresh;
    Vantorix::Core::Logger::Log(kTag, " Player Data Loaded " + path);
}

// Said once while saving keeps failing (a read-only or full data folder), not at every save
// period; the game plays on and the screen shows it too.
void TellCannotSave(PlayerData& self, const std::string& why) {
    if (!self.m_CannotSave) Vantorix::Core::Logger::LogError(kTag, " Player Data Can't Save " + why + "; progress cannot be saved");
    self.m_CannotSave = true;
}
} // namespace

bool PlayerData::SaveData() {
    PlayerData* self = Data();
    if (!self) return false;
    self->m_Data = std::static_pointer_cast<GameData>(self->m_Data->Clone());
    const std::string path = DataPath();
    std::string err;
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
