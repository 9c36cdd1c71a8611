#pragma once
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "platform/base/Object.h"
#include "platform/serialize/ContentError.h"

namespace eng {

class ReadContext;

// What a reference field accepts.
struct RefTarget {
    const std::type_info* type; // for messages
    bool (*isInstance)(const Object*); // does an object fit the field's type
    RefKind kind; // what it takes of a game object
};

// The registered name of a reference field's type ("Runner"), for messages.
std::string RefTargetName(const RefTarget& target);

// One kind of reference, written {"<key>": value}. The code that owns the objects it names
// registers it, so reading fields needs to know none of them.
struct RefKindEntry {
    // The object the value names; fails through ctx when there is none or it does not fit.
    Object* (*resolve)(const nlohmann::json& value, const RefTarget& target, ReadContext& ctx, const std::string& path) = nullptr;
    // Writes a reference to `target` in this kind and returns true, when the target is one of its
    // objects; kinds that are never written leave it null.
    bool (*write)(const Object& target, nlohmann::ordered_json& out) = nullptr;
};

// Where values being read come from, and how references are resolved.
class ReadContext {
public:
    explicit ReadContext(std::string file) : m_File(std::move(file)) {}
    virtual ~ReadContext() = default;

    const std::string& file() const { return m_File; }
    [[noreturn]] void Fail(const std::string& path, const std::string& message) const { throw ContentError(m_File, path, message); }
    // Resolves {"object": id}, {"component": [id, "Type"]}, {"asset": "path"}, {"template": "Name"}.
    // Returns null for a JSON null; fails for anything that does not exist or does not fit.
    virtual Object* Resolve(const nlohmann::json& j, const RefTarget& target, const std::string& path);

    // Object ids are meaningful only inside scene and template files.
    virtual Object* ObjectById(long long id, const std::string& path);

    // Adds a reference kind; a second entry under the same key replaces the first. Returns true,
    // so a static initialiser can hold the call.
    static bool AddRefKind(const std::string& key, RefKindEntry entry);
    static const RefKindEntry* FindRefKind(const std::string& key);

private:
    std::string m_File;
};

} // namespace eng
