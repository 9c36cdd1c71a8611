#include "platform/serialize/FieldIO.h"

#include <cstring>

#include "platform/assets/Asset.h"
#include "platform/assets/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace eng {

std::string DemangledName(const std::type_info& type);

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

ordered_json RefToJson(const Object* target) {
    if (!target) return nullptr;
    if (auto* a = dynamic_cast<const Asset*>(target)) {
        return ordered_json{{"asset", a->resourcePath().empty() ? a->name() : a->resourcePath()}};
    }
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

namespace {
std::string TargetName(const RefTarget& t) {
    if (const TypeInfo* info = TypeRegistry::Find(std::type_index(*t.type))) return info->name;
    std::string n = DemangledName(*t.type);
    if (auto p = n.rfind("::"); p != std::string::npos) n = n.substr(p + 2);
    return n;
}

Object* PickFromObject(GameObject* go, const RefTarget& target, ReadContext& ctx, const std::string& path,
                       const std::string& what) {
    if (target.wantsGameObject || target.isInstance(go)) return go;
    if (target.wantsComponent)
        for (auto& c : go->components())
            if (target.isInstance(c.get())) return c.get();
    ctx.Fail(path, what + " has no " + TargetName(target));
}
} // namespace

Object* ReadContext::ObjectById(long long, const std::string& path) {
    Fail(path, "object references only work inside scene and template files");
}

Object* ReadContext::Resolve(const json& j, const RefTarget& target, const std::string& path) {
    if (j.is_null()) return nullptr;
    if (!j.is_object() || j.size() != 1)
        Fail(path, "expected a reference ({\"object\": id}, {\"component\": [id, \"Type\"]}, {\"asset\": \"path\"}, "
                   "{\"template\": \"Name\"} or null), got " + JsonTypeName(j));
    const auto first = j.begin();
    const std::string key = first.key();
    const json& value = first.value();
    if (key == "object") {
        if (!value.is_number_integer()) Fail(path + "/object", "expected integer, got " + JsonTypeName(value));
        long long id = 0;  // an id past the range is refused, not wrapped round to another one
        ReadValue(value, id, *this, path + "/object");
        auto* go = dynamic_cast<GameObject*>(ObjectById(id, path + "/object"));
        return PickFromObject(go, target, *this, path, "object " + std::to_string(id));
    }
    if (key == "component") {
        if (!value.is_array() || value.size() < 2 || value.size() > 3 || !value[0].is_number_integer() ||
            !value[1].is_string() || (value.size() == 3 && !value[2].is_number_unsigned()))
            Fail(path + "/component", "expected [object id, \"Type\"] or [object id, \"Type\", index]");
        long long id = 0;
        ReadValue(value[0], id, *this, path + "/component/0");
        auto* go = dynamic_cast<GameObject*>(ObjectById(id, path + "/component/0"));
        const std::string type = value[1].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(type);
        if (!info) Fail(path + "/component/1", "unknown component type \"" + type + "\"");
        size_t nth = value.size() == 3 ? value[2].get<size_t>() : 0;
        for (auto& c : go->components()) {
            if (!info->isInstance(c.get()) || nth-- != 0) continue;
            if (!target.isInstance(c.get())) Fail(path, "a " + type + " is not a " + TargetName(target));
            return c.get();
        }
        Fail(path, "object " + std::to_string(id) + " has no " + type + " component" +
                       (value.size() == 3 ? " at that index" : ""));
    }
    if (key == "asset") {
        if (!value.is_string()) Fail(path + "/asset", "expected string, got " + JsonTypeName(value));
        Asset* a = Resources::LoadOrThrow(value.get<std::string>(), file(), path);
        if (!target.isInstance(a)) Fail(path, "asset \"" + value.get<std::string>() + "\" is a " + a->typeName() + ", not a " + TargetName(target));
        return a;
    }
    if (key == "template") {
        if (!value.is_string()) Fail(path + "/template", "expected string, got " + JsonTypeName(value));
        GameObject* root = SceneManager::GetTemplate(value.get<std::string>());
        if (!root) Fail(path, "template \"" + value.get<std::string>() + "\" could not be loaded");
        return PickFromObject(root, target, *this, path, "template \"" + value.get<std::string>() + "\"");
    }
    Fail(path + "/" + key, "unknown reference kind (use object, component, asset or template)");
}

} // namespace eng
