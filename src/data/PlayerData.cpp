#include "data/PlayerData.h"

#include <filesystem>

#include "core/Logger.h"
#include "data/LenientJson.h"
#include "data/LocalVariables.h"
#include "platform/base/Application.h"
#include "platform/base/Files.h"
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

void RecoverFrom(const std::string& path, const std::string& why) {
    const std::string aside = KeepAside(path);
    if (aside.empty())
        Vantorix::Core::Logger::LogWarning(kTag, "Save file " + path + " is unreadable (" + why + ") and could not be moved aside");
    else
        Vantorix::Core::Logger::LogWarning(kTag, "Save file " + path + " is unreadable (" + why + "); kept as " + aside);
}
} // namespace

std::string PlayerData::DataPath() { return eng::Application::persistentDataPath() + "/" + m_FileName; }

std::string PlayerData::ToJson(const GameData& data) { return eng::WriteFields(data).dump(); }

void PlayerData::LoadData() {
    PlayerData* self = Data();
    if (!self) return;
    const std::string path = DataPath();
    if (!eng::Files::Exists(path)) {
        Vantorix::Core::Logger::Log(kTag, " Player Data Can't Load. New Data Created");
        self->m_Data = std::make_shared<GameData>();
        return;
    }
    std::string text, err;
    if (!eng::Files::ReadText(path, text, &err)) {
        // Unreadable by the system (permissions, a folder): the next save would replace it with
        // the fresh record, so it goes aside first like an unparsable one.
        RecoverFrom(path, err);
        Vantorix::Core::Logger::Log(kTag, " Player Data Can't Load. New Data Created");
        self->m_Data = std::make_shared<GameData>();
        return;
    }
    auto fresh = std::make_shared<GameData>();
    const eng::json doc = eng::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !(doc.is_object() || doc.is_null())) {
        RecoverFrom(path, doc.is_discarded() ? "not valid JSON" : "expected an object, got " + eng::JsonTypeName(doc));
        Vantorix::Core::Logger::Log(kTag, " Player Data Can't Load. New Data Created");
        self->m_Data = fresh;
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
    self->m_Data = fresh;
    Vantorix::Core::Logger::Log(kTag, " Player Data Loaded " + path);
}

bool PlayerData::SaveData() {
    PlayerData* self = Data();
    if (!self) return false;
    self->m_Data = std::static_pointer_cast<GameData>(self->m_Data->Clone());
    const std::string path = DataPath();
    std::string err;
    if (!eng::Files::WriteTextAtomic(path, ToJson(*self->m_Data), &err)) {
        Vantorix::Core::Logger::LogError(kTag, " Player Data Can't Save " + err);
        return false;
    }
    Vantorix::Core::Logger::Log(kTag, " Player Data Saved " + path);
    return true;
}

void PlayerData::ResetData() {
    if (PlayerData* self = Data()) {
        self->m_Data = std::make_shared<GameData>();
        SaveData();
    }
}

void PlayerData::CreateInGameCurrencies() {
    if (PlayerData* self = Data()) self->m_Data->m_InGameCurrencies.m_Coin = Currency("Coin");
}

void PlayerData::SaveInGameCurrencies() {
    if (PlayerData* self = Data()) IncreaseCoin(self->m_Data->m_InGameCurrencies.m_Coin.m_Value, "ingame_coin_save");
}

void PlayerData::IncreaseCoin(int64_t _amount, const std::string&) {
    if (PlayerData* self = Data()) self->m_Data->m_Currencies.m_Coin.m_Value += _amount;
}

void PlayerData::DecreaseCoin(int64_t _amount, const std::string&) {
    if (PlayerData* self = Data()) self->m_Data->m_Currencies.m_Coin.m_Value -= _amount;
}

void PlayerData::IncreaseInGameCoin(int _amount, const std::string&) {
    if (PlayerData* self = Data()) self->m_Data->m_InGameCurrencies.m_Coin.m_Value += _amount;
    if (auto* lv = Vantorix::Data::LocalVariables::Instance()) lv->m_TotalEarnedMoney += _amount;
}

void PlayerData::DecreaseInGameCoin(int _amount, const std::string&) {
    if (PlayerData* self = Data()) self->m_Data->m_InGameCurrencies.m_Coin.m_Value -= _amount;
    if (auto* lv = Vantorix::Data::LocalVariables::Instance()) lv->m_TotalSpentMoney += _amount;
}

} // namespace Vantorix::Data::Local
