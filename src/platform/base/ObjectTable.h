#pragma once
#include "platform/base/Handle.h"
#include "platform/base/SlotTable.h"

namespace eng {

class Object;

// Process-wide table of live engine objects. Generations survive a runtime restart, so a handle
// kept in a static from an earlier run never names a new object.
class ObjectTable {
public:
    static Handle Register(Object* object) { return Table().Add(object); }
    static void Unregister(Handle handle) { Table().Remove(handle); }

    static Object* Lookup(Handle handle) {
        Object* const* o = Table().Find(handle);
        return o ? *o : nullptr;
    }
    static size_t LiveCount() { return Table().liveCount(); }

private:
    static SlotTable<Object*>& Table();
};

} // namespace eng
