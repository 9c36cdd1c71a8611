#pragma once
#include <string>

namespace Vantorix::Data {

// What the player has paid toward shop items, kept beside the save file (shop.json in the data
// folder) so that coins spent in the shop are not lost with a restart. The catalogue's own
// records start from their authored values; this puts the payments back on them.
class ShopPurchases {
public:
    static std::string Path();
    // Puts the saved payments back on the catalogue's items (an item paid in full is bought). A
    // file that cannot be read is told once and left alone; nothing of the catalogue changes.
    static void Apply();
    // Writes every payment made so far; false (with one warning) when it cannot be written.
    static bool Save();
};

} // namespace Vantorix::Data
