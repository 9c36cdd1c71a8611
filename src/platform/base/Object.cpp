#include "platform/base/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Runtime.h"

namespace eng {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && p ? std::string(p.get()) : std::string(type.name());
}

const TypeInfo* Object::typeInfo() const { return TypeRegistry::Of(*this); }

std::string Object::typeName() const {
    if (const TypeInfo* t = typeInfo()) return t->name;
    return DemangledName(typeid(*this));
}

void Object::Destroy(Object* object, float delaySeconds) {
    if (!object) return;
    if (Runtime* rt = Runtime::Current()) rt->QueueDestroy(object, delaySeconds);
}

} // namespace eng
