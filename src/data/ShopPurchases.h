#pragma once
#include <string>

namespace Vantorix::Data {

class ShopItem;

// What the player has paid toward shop items. The payments are part of the save record
// (data.json's m_ShopPaid), written in the same step as the wallet, so that a purchase is on
// disk with its coins or not at all. The catalogue's own records start from their authored
// values; Apply puts the payments back on them. Saves of earlier versions kept them in
// shop.json beside data.json: they are read from there when the save has none.
class ShopPurchases {
public:
    // The earlier versions' file; read, never written.
    static std::string Path();
    // Puts the saved payments back on the catalogue's items (an item paid in full is bought).
    static void Apply();
    // Puts the catalogue's payments into the save record (entries of items the catalogue no
    // longer has are kept) and saves it; false when the save could not be written (the record
    // keeps them for the next save).
    static bool Save();
    // Pays the rest of an unlocked coin item's price from the wallet, records it and saves at
    // once; false (nothing paid) when it cannot be bought.
    static bool Buy(ShopItem& item);
    // The catalogue item of that id, or null.
    static ShopItem* Find(const std::string& id);
};

} // namespace Vantorix::Data
