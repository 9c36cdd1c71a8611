/*
 * Holds the untemplated side of field reading and reference handling, built around one table of
 * reference kinds. Kinds are put in with AddRefKind; Resolve then finds the kind by the JSON
 * object's single key and passes it the inner value. RefToJson goes the other way, offering the
 * object to the kinds in table order until one writes it.
 */
#include "platform/serialize/FieldIO.h"

#include <cstring>
#include <utility>
#include <vector>

namespace eng {

std::string JsonTypeName(const json& j) {
    switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "integer";
    case json::value_t::number_float: return "number";
    case json::value_t::string: return "string";
    case json::value_t::array: return "array";
    case json::value_t::object: return "object";
    default: return "value";
    }
}

// Relies on the names m_Seen gathered while Fields ran, so calling it before Fields would refuse a
// valid object at its first key without a "$".
void JsonFieldReader::CheckUnknownKeys() const {
    for (auto it = m_Obj.begin(); it != m_Obj.end(); ++it) {
        const std::string& k = it.key();
        if (!k.empty() && k[0] == '$') continue;
        bool known = false;
        for (const char* s : m_Seen)
            if (k == s) {
                known = true;
                break;
            }
        if (!known) m_Ctx.Fail(m_Path + "/" + k, "unknown field");
    }
}

namespace {
// A static inside a function is built on first use, so AddRefKind works from a static initialiser
// in another source file.
std::vector<std::pair<std::string, RefKindEntry>>& RefKinds() {
    static std::vector<std::pair<std::string, RefKindEntry>> kinds;
    return kinds;
}
} // namespace

bool ReadContext::AddRefKind(const std::string& key, RefKindEntry entry) {
    for (auto& [k, e] : RefKinds())
        if (k == key) {
            // Replaced in place, so the kind keeps its turn in RefToJson.
            e = entry;
            return true;
        }
    RefKinds().emplace_back(key, entry);
    return true;
}

// The pointer leads into a vector; adding another kind may move the entries and leave it dangling.
const RefKindEntry* ReadContext::FindRefKind(const std::string& key) {
    for (auto& [k, e] : RefKinds())
        if (k == key) return &e;
    return nullptr;
}

ordered_json RefToJson(const Object* target) {
    if (!target) return nullptr;
    ordered_json out;
    for (auto& [key, entry] : RefKinds())
        if (entry.write && entry.write(*target, out)) return out;
    return ordered_json{{"name", target->name()}};
}

namespace detail {

void Expected(ReadContext& ctx, const std::string& path, const char* what, const json& j) {
    ctx.Fail(path, std::string("expected ") + what + ", got " + JsonTypeName(j));
}

Object* ResolveRefJson(const json& j, const RefTarget& target, ReadContext& ctx, const std::string& path) {
    return ctx.Resolve(j, target, path);
}

} // namespace detail

Object* ReadContext::ObjectById(long long, const std::string& path) {
    Fail(path, "object references only work inside scene and template files");
}

Object* ReadContext::Resolve(const json& j, const RefTarget& target, const std::string& path) {
    if (j.is_null()) return nullptr;
    // The size test also keeps {} out, for which begin() below would have no element to give.
    if (!j.is_object() || j.size() != 1)
        Fail(path, "expected a reference ({\"object\": id}, {\"component\": [id, \"Type\"]}, {\"asset\": \"path\"}, "
                   "{\"template\": \"Name\"} or null), got " +
                       JsonTypeName(j));
    const auto first = j.begin();
    const RefKindEntry* kind = FindRefKind(first.key());
    if (!kind || !kind->resolve) Fail(path + "/" + first.key(), "unknown reference kind (use object, component, asset or template)");
    return kind->resolve(first.value(), target, *this, path);
}

} // namespace eng
