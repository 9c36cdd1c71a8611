/*
 * Keeps the process-wide table of registered types, filled by Add and searched by name or by C++
 * type. Object::typeName and RefTargetName give the registered name and fall back to the demangled
 * C++ one.
 */
#include "platform/serialize/TypeRegistry.h"

#include <cstdio>
#include <map>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "platform/base/Log.h"

namespace eng {

const TypeInfo* Object::typeInfo() const { return TypeRegistry::Of(*this); }

std::string Object::typeName() const {
    if (const TypeInfo* t = typeInfo()) return t->name;
    return DemangledName(typeid(*this));
}

// Here rather than with the field readers: the registered name is the registry's to give.
std::string RefTargetName(const RefTarget& t) {
    if (const TypeInfo* info = TypeRegistry::Find(std::type_index(*t.type))) return info->name;
    std::string n = DemangledName(*t.type);
    // Drops the namespace: "eng::Runner" becomes "Runner".
    if (auto p = n.rfind("::"); p != std::string::npos) n = n.substr(p + 2);
    return n;
}

namespace {
struct Tables {
    // Owns the entries. Their heap addresses stay put as the vector grows, so the pointers in both
    // maps and those given to callers remain valid.
    std::vector<std::unique_ptr<TypeInfo>> all;
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use, so static registration in other source files can run in any order.
Tables& T() {
    static Tables t;
    return t;
}
} // namespace

bool TypeRegistry::Add(TypeInfo info) {
    auto& t = T();
    if (t.byName.count(info.name)) {
        // Static registration runs before the log is set up; stderr is all there is.
        std::fprintf(stderr, "type \"%s\" registered twice\n", info.name.c_str());
        return false;
    }
    auto p = std::make_unique<TypeInfo>(std::move(info));
    // Both maps are filled before the move below, which leaves p empty.
    t.byName[p->name] = p.get();
    t.byType[p->type] = p.get();
    t.all.push_back(std::move(p));
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& t = T();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_index& type) {
    auto& t = T();
    auto it = t.byType.find(type);
    return it == t.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& p : T().all) out.push_back(p.get());
    return out;
}

} // namespace eng
