/*
 * Keeps shop payments across restarts as a JSON object that maps item ids to amounts under "paid".
 * Apply reads the file and sets the amounts on the items of the ShopData singleton; Save collects
 * them from the same items. Save rewrites the whole file from memory, so Apply has to run before
 * the first Save of a session or earlier payments are lost.
 */
#include "data/ShopPurchases.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "core/Logger.h"
#include "data/ShopData.h"
#include "platform/base/Application.h"
#include "platform/base/Files.h"
#include "platform/serialize/JsonFile.h"

namespace Vantorix::Data {

namespace {
// Ids need to be unique: the file has one amount per id, and the first matching item receives it.
ShopItem* ItemById(const ShopData& shop, const std::string& id) {
    for (const auto& r : shop.m_Items)
        if (ShopItem* item = r.get(); item && item->m_StaticData.m_Id == id) return item;
    return nullptr;
}
} // namespace

std::string ShopPurchases::Path() { return eng::Application::persistentDataPath() + "/shop.json"; }

void ShopPurchases::Apply() {
    ShopData* shop = ShopData::Instance();
    const std::string path = Path();
    if (!shop || !eng::Files::Exists(path)) return;
    std::string text, error;
    if (!eng::Files::ReadText(path, text, &error)) {
        Vantorix::Core::Logger::LogWarning("Shop", error);
        return;
    }
    try {
        const nlohmann::json doc = eng::ParseJsonText(text, path);
        const auto paid = doc.find("paid");
        if (paid == doc.end() || !paid->is_object()) throw std::runtime_error(path + ": /paid: expected object");
        // Checked whole before anything is applied, so a bad file changes nothing.
        for (auto it = paid->begin(); it != paid->end(); ++it)
            if (!it.value().is_number_integer() || it.value().get<long long>() < 0 || it.value().get<long long>() > 2147483647LL)
                throw std::runtime_error(path + ": /paid/" + it.key() + ": expected a whole number of coins");
        // Sets the fields directly instead of calling Payout or Purchase, so restoring payments
        // fires no shop callbacks.
        for (auto it = paid->begin(); it != paid->end(); ++it) {
            ShopItem* item = ItemById(*shop, it.key());
            if (!item) continue;  // an item the catalogue no longer has
            const int amount = it.value().get<int>();
            // The current catalogue price decides: a saved 80 buys an item now priced 70, but
            // stays a part payment at 100 and leaves m_State as it was.
            if (amount >= item->m_StaticData.m_Price) {
                item->m_DynamicData.m_PaidAmount = item->m_StaticData.m_Price;
                item->m_DynamicData.m_State = ShopItem::State::Purchased;
            } else {
                item->m_DynamicData.m_PaidAmount = amount;
            }
        }
    } catch (const std::exception& e) {
        Vantorix::Core::Logger::LogWarning("Shop", std::string(e.what()) + "; the saved shop payments are not used");
    }
}

bool ShopPurchases::Save() {
    const ShopData* shop = ShopData::Instance();
    // Without a catalogue the existing file is left untouched.
    if (!shop) return false;
    // The ordered type keeps insertion order, so the file lists items as the catalogue does.
    nlohmann::ordered_json paid = nlohmann::ordered_json::object();
    // The state is tested too because an item purchased at price 0 has nothing paid. It is written
    // as 0, and Apply restores it since 0 >= 0.
    for (const auto& r : shop->m_Items)
        if (const ShopItem* item = r.get(); item && (item->m_DynamicData.m_PaidAmount > 0 || item->m_DynamicData.m_State == ShopItem::State::Purchased))
            paid[item->m_StaticData.m_Id] = item->m_DynamicData.m_State == ShopItem::State::Purchased ? item->m_StaticData.m_Price
                                                                                                     : item->m_DynamicData.m_PaidAmount;
    std::string error;
    // The nested braces form a key and value pair, which the JSON library turns into an object
    // with the "paid" member Apply looks for.
    if (eng::Files::WriteTextAtomic(Path(), nlohmann::ordered_json{{"paid", paid}}.dump(2) + "\n", &error)) return true;
    Vantorix::Core::Logger::LogWarning("Shop", "the shop payments cannot be saved: " + error);
    return false;
}

} // namespace Vantorix::Data
