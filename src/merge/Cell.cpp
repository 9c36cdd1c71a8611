#include "merge/Cell.h"

#include "merge/MergeableItem.h"
#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Cell, "Cell");

MergeableItem* Cell::item() const {
    MergeableItem* it = m_MergeableItem.get();
    // An item already on its way out (merged this frame) no longer holds the cell.
    if (it && it->gameObject()->isDestroyPending()) return nullptr;
    return it;
}

bool Cell::IsEmpty() const { return item() == nullptr; }
