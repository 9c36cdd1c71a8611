#pragma once
#include <string>

namespace Vantorix::Data {

class ShopItem;

// What the player wears from the shop: one item per category, kept in the save record
// (data.json's m_Equipped) and written at once, in the same write as coins and purchases.
class ShopEquipment {
public:
    // The item worn in the category: the saved one while the catalogue lists it there and it is
    // owned, else the category's first owned item in catalogue order; null when none is owned.
    static ShopItem* Worn(const std::string& category);
    static bool IsWorn(const ShopItem& item);
    // Wears an owned item in its category and saves at once; false (nothing changed) when the
    // item is not owned or there is no save record.
    static bool Equip(ShopItem& item);
    // Tells, one error each, about saved entries that cannot be worn (an item the catalogue does
    // not have, one of another category or not owned); they are kept and passed over. For after
    // the save is read and the payments are put back.
    static void CheckSaved();
};

} // namespace Vantorix::Data
