#pragma once
#include <string>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "platform/serialize/ContentError.h"

namespace eng {

class Object;

// What a reference field accepts.
struct RefTarget {
    const std::type_info* type;         // for messages
    bool (*isInstance)(const Object*);  // does an object fit the field's type
    bool wantsGameObject;
    bool wantsComponent;
};

// Where values being read come from, and how references are resolved.
class ReadContext {
public:
    explicit ReadContext(std::string file) : m_File(std::move(file)) {}
    virtual ~ReadContext() = default;

    const std::string& file() const { return m_File; }
    [[noreturn]] void Fail(const std::string& path, const std::string& message) const {
        throw ContentError(m_File, path, message);
    }
    // Resolves {"object": id}, {"component": [id, "Type"]}, {"asset": "path"}, {"template": "Name"}.
    // Returns null for a JSON null; fails for anything that does not exist or does not fit.
    virtual Object* Resolve(const nlohmann::json& j, const RefTarget& target, const std::string& path);

protected:
    // Object ids are meaningful only inside scene and template files.
    virtual Object* ObjectById(long long id, const std::string& path);

private:
    std::string m_File;
};

} // namespace eng
