// The references that name game objects: {"object": id} and {"component": [id, "Type"]} inside
// scene and template files, {"template": "Name"} anywhere.
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/FieldIO.h"
#include "platform/serialize/TypeRegistry.h"

namespace eng {

namespace {

// For a component target the first match in the object's component order wins, so a second one of
// the same type is reached only through the "component" form with an index. Fail must not return,
// as no value is returned after it.
Object* PickFromObject(GameObject* go, const RefTarget& target, ReadContext& ctx, const std::string& path, const std::string& what) {
    if (target.kind == RefKind::GameObject || target.isInstance(go)) return go;
    if (target.kind == RefKind::Component)
        for (auto& c : go->components())
            if (target.isInstance(c.get())) return c.get();
    ctx.Fail(path, what + " has no " + RefTargetName(target));
}

Object* ResolveObject(const json& value, const RefTarget& target, ReadContext& ctx, const std::string& path) {
    // Only a JSON integer counts as an id: 1.0 is parsed as a float and refused here.
    if (!value.is_number_integer()) ctx.Fail(path + "/object", "expected integer, got " + JsonTypeName(value));
    long long id = 0; // an id past the range is refused, not wrapped round to another one
    ReadValue(value, id, ctx, path + "/object");
    auto* go = dynamic_cast<GameObject*>(ctx.ObjectById(id, path + "/object"));
    return PickFromObject(go, target, ctx, path, "object " + std::to_string(id));
}

Object* ResolveComponent(const json& value, const RefTarget& target, ReadContext& ctx, const std::string& path) {
    // The parser stores a non-negative integer as unsigned, so an index of 2 passes while -1 and
    // 2.0 are refused. That keeps the conversion to size_t below from wrapping.
    if (!value.is_array() || value.size() < 2 || value.size() > 3 || !value[0].is_number_integer() || !value[1].is_string() ||
        (value.size() == 3 && !value[2].is_number_unsigned()))
        ctx.Fail(path + "/component", "expected [object id, \"Type\"] or [object id, \"Type\", index]");
    long long id = 0;
    ReadValue(value[0], id, ctx, path + "/component/0");
    auto* go = dynamic_cast<GameObject*>(ctx.ObjectById(id, path + "/component/0"));
    const std::string type = value[1].get<std::string>();
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) ctx.Fail(path + "/component/1", "unknown component type \"" + type + "\"");
    size_t nth = value.size() == 3 ? value[2].get<size_t>() : 0;
    for (auto& c : go->components()) {
        // nth drops only on components of the named type, since the left test short-circuits. With
        // index 1 and unrelated types Transform, Gate, Door, Gate, the first Gate lowers nth to 0,
        // Door leaves it alone and the second Gate is taken.
        if (!info->isInstance(c.get()) || nth-- != 0) continue;
        // The field's own type is tested on the component already picked; a mismatch fails instead
        // of searching on.
        if (!target.isInstance(c.get())) ctx.Fail(path, "a " + type + " is not a " + RefTargetName(target));
        return c.get();
    }
    ctx.Fail(path, "object " + std::to_string(id) + " has no " + type + " component" + (value.size() == 3 ? " at that index" : ""));
}

// GetTemplate builds a template on first use, so reading one file may build another inside this
// call.
Object* ResolveTemplate(const json& value, const RefTarget& target, ReadContext& ctx, const std::string& path) {
    if (!value.is_string()) ctx.Fail(path + "/template", "expected string, got " + JsonTypeName(value));
    GameObject* root = SceneManager::GetTemplate(value.get<std::string>());
    if (!root) ctx.Fail(path, SceneManager::TemplateFailure(value.get<std::string>()));
    return PickFromObject(root, target, ctx, path, "template \"" + value.get<std::string>() + "\"");
}

// Registered during static initialisation. The chain stops at the first false, so a kind that is
// refused keeps the later ones from being added.
const bool g_kindsAdded = ReadContext::AddRefKind("object", {&ResolveObject}) &&
                          ReadContext::AddRefKind("component", {&ResolveComponent}) &&
                          ReadContext::AddRefKind("template", {&ResolveTemplate});

} // namespace

} // namespace eng
