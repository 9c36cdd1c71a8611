#include "platform/base/ObjectTable.h"

namespace eng {

SlotTable<Object*>& ObjectTable::Table() {
    static SlotTable<Object*> table;
    return table;
}

} // namespace eng
