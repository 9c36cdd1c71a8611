#include "platform/base/ObjectTable.h"

namespace eng {

SlotTable<Object*>& ObjectTable::Table() {
    // Never destroyed (nor the other service states): a runtime kept in a static may be torn down
    // at exit after statics made later than it are gone, and its teardown still needs them.
    static auto* table = new SlotTable<Object*>();
    return *table;
}

} // namespace eng
