/*
 * Builds one TypeInfo record per engine type, so loading, saving and copying can work on an Object
 * without knowing its class. Register<T> fills the record with captureless lambdas that cast
 * Object back to T and call the field-list functions, then hands it to Add. Find looks a record up
 * by file name or by type_index, and both Of forms go through the latter. ENG_REGISTER_TYPE makes
 * that call while a .cpp's static bool is being initialised.
 */
#pragma once
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/serialize/FieldIO.h"

namespace eng {

// Forward declarations are enough here: is_base_of_v needs only the derived type T to be complete.
class Component;
class Asset;

enum class TypeKind { Component, Asset, Other };

// What the engine knows of a registered type: its file name, a factory, and the field-list
// operations that loading, saving and copying use.
struct TypeInfo {
    std::string name; // as written in files: "Runner"
    std::string fullName; // for messages: "Vantorix.Managers.GameManager"
    // type_index has no default constructor, so void stands in until Register sets the real type.
    std::type_index type = typeid(void);
    TypeKind kind = TypeKind::Other;
    Object* (*create)() = nullptr; // null for abstract types
    void (*read)(Object&, const json&, ReadContext&, const std::string&) = nullptr;
    ordered_json (*write)(const Object&) = nullptr;
    void (*copy)(const Object& src, Object& dst, const RemapTable&) = nullptr;
    bool (*isInstance)(const Object*) = nullptr;
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_index& type);
    // typeid of a reference gives the dynamic type, so an Object& that refers to a derived object
    // finds the derived record.
    static const TypeInfo* Of(const Object& object) { return Find(std::type_index(typeid(object))); }
    template <class T>
    static const TypeInfo* Of() {
        return Find(std::type_index(typeid(T)));
    }
    static std::vector<const TypeInfo*> All();

    template <class T>
    static bool Register(const char* name, const char* fullName = nullptr);

private:
    static bool Add(TypeInfo info);
};

template <class T>
bool TypeRegistry::Register(const char* name, const char* fullName) {
    static_assert(std::is_base_of_v<Object, T>, "only engine objects are registered");
    static_assert(HasFields<T>, "a registered type needs a field list");
    TypeInfo info;
    info.name = name;
    info.fullName = fullName ? fullName : name;
    info.type = std::type_index(typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) info.kind = TypeKind::Component;
    else if constexpr (std::is_base_of_v<Asset, T>) info.kind = TypeKind::Asset;
    // Stays null for a type without a default constructor too, so test it before calling. The new
    // object is a raw pointer that nothing here keeps.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) info.create = []() -> Object* { return new T(); };
    // The casts in read, write and copy are unchecked: the object passed must really be a T, so
    // pick the record by the object's own type.
    info.read = [](Object& o, const json& j, ReadContext& ctx, const std::string& path) { ReadFields(static_cast<T&>(o), j, ctx, path); };
    info.write = [](const Object& o) { return WriteFields(static_cast<const T&>(o)); };
    info.copy = [](const Object& src, Object& dst, const RemapTable& remap) {
        CopyFields(static_cast<const T&>(src), static_cast<T&>(dst), remap);
    };
    // Also true for classes derived from T, and false for null.
    info.isInstance = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
    return Add(std::move(info));
}

} // namespace eng

// Two steps, so that __COUNTER__ expands to its number before ## pastes it.
#define ENG_CONCAT_INNER(a, b) a##b
#define ENG_CONCAT(a, b) ENG_CONCAT_INNER(a, b)
// Registers T under a file name (and optionally a full name for messages); use once in a .cpp.
#define ENG_REGISTER_TYPE(T, ...)                                                                                                          \
    static const bool ENG_CONCAT(g_engRegistered_, __COUNTER__) = ::eng::TypeRegistry::Register<T>(__VA_ARGS__)
