/*
 * Turns the "objects" array of a scene or template document into a tree of GameObjects. The
 * constructor checks the outer shape and maps ids to array places, Create makes and links the
 * objects of a range, and ReadFields then fills in component fields, which may refer to other
 * objects by id. Entries, one for each array element, tie the three steps together. Errors are
 * thrown with the file and the path of the offending key, and the destructor frees the tree unless
 * it was released.
 */
#include "platform/scene/ObjectBuilder.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/TypeRegistry.h"

namespace eng {

namespace {
// Keys beginning with '$' are let through at this level, as CheckKeys does for objects and
// components; other extra keys are refused, so a misspelt one does not go unnoticed.
const nlohmann::json& ObjectsOf(const std::string& file, const nlohmann::json& doc) {
    if (!doc.is_object()) throw ContentError(file, "", "expected an object with \"objects\", got " + JsonTypeName(doc));
    auto it = doc.find("objects");
    if (it == doc.end()) throw ContentError(file, "", "missing \"objects\"");
    if (!it->is_array()) throw ContentError(file, "/objects", "expected array, got " + JsonTypeName(*it));
    for (auto k = doc.begin(); k != doc.end(); ++k)
        if (k.key() != "objects" && k.key()[0] != '$') throw ContentError(file, "/" + k.key(), "unknown key");
    return *it;
}

const char* const kObjectKeys[] = {"id",       "name",     "parent", "active",     "tag",      "layer",
                                   "position", "rotation", "scale",  "components", "template", "overrides"};

// m_Scene is private to GameObject and this free function is no friend of it, so the write comes
// in as `set`, a lambda made inside ObjectBuilder, which is one.
void SetSceneOfTree(GameObject* go, Scene* scene, void (*set)(GameObject*, Scene*)) {
    set(go, scene);
    for (Transform* c : go->transform()->children()) SetSceneOfTree(c->gameObject(), scene, set);
}
const char* const kComponentKeys[] = {"type", "enabled", "fields"};

// N is deduced from the array, so a key added to one of the lists above is accepted without a
// change here.
template <size_t N>
void CheckKeys(const nlohmann::json& j, const char* const (&allowed)[N], ReadContext& ctx, const std::string& path) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key()[0] == '$') continue;
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) ctx.Fail(path + "/" + it.key(), "unknown key");
    }
}
} // namespace

class ObjectBuilder::Context : public ReadContext {
public:
    Context(const std::string& file, ObjectBuilder& b) : ReadContext(file), m_B(b) {}

protected:
    // The constructor registers every id before any object exists, so a known id may still have no
    // object; it fails like an unknown one. Fail must not return, since the line after it uses the
    // iterator.
    Object* ObjectById(long long id, const std::string& path) override {
        auto it = m_B.m_Ids.find(id);
        if (it == m_B.m_Ids.end() || it->second >= m_B.m_Entries.size() || !m_B.m_Entries[it->second].go)
            Fail(path, "no object with id " + std::to_string(id) + " in this file");
        return m_B.m_Entries[it->second].go;
    }

private:
    ObjectBuilder& m_B;
};

// m_File has to be declared before m_Doc in the class: ObjectsOf reads the member, as the
// parameter has been moved from.
ObjectBuilder::ObjectBuilder(std::string file, const nlohmann::json& doc) : m_File(std::move(file)), m_Doc(ObjectsOf(m_File, doc)) {
    ReadContext ctx(m_File);
    m_Entries.resize(m_Doc.size());
    for (size_t i = 0; i < m_Doc.size(); ++i) {
        const std::string path = "/objects/" + std::to_string(i);
        const auto& o = m_Doc[i];
        if (!o.is_object()) ctx.Fail(path, "expected object, got " + JsonTypeName(o));
        // Without an "id" the array place serves as one, and it can clash with a written id: if
        // object 0 says "id": 1 and object 1 has none, both claim 1 and object 1 is refused.
        long long id = static_cast<long long>(i);
        if (auto it = o.find("id"); it != o.end()) ReadValue(*it, id, ctx, path + "/id");
        if (!m_Ids.emplace(id, i).second) ctx.Fail(path + "/id", "id " + std::to_string(id) + " is used twice");
    }
}

ObjectBuilder::~ObjectBuilder() {
    if (!m_Released) Discard();
}

// Handles the places from begin up to but not including end, cut off at the array's size. Ranges
// must be run in file order, because a parent at a lower place is taken to exist already.
void ObjectBuilder::Create(size_t begin, size_t end, Scene* scene) {
    Context ctx(m_File, *this);
    for (size_t i = begin; i < end && i < m_Doc.size(); ++i) {
        const std::string path = "/objects/" + std::to_string(i);
        const auto& o = m_Doc[i];
        CheckKeys(o, kObjectKeys, ctx, path);

        // Everything that can fail before the object is linked into the tree comes first, so
        // a refused file leaves nothing behind.
        GameObject* proto = nullptr;
        if (auto it = o.find("template"); it != o.end()) {
            std::string tname;
            ReadValue(*it, tname, ctx, path + "/template");
            // Asked before GetTemplate, so that a template naming itself while it is being built
            // is refused here with a message of its own.
            if (SceneManager::IsBuildingTemplate(tname))
                ctx.Fail(path + "/template", "template \"" + tname + "\" would hold a copy of itself");
            proto = SceneManager::GetTemplate(tname);
            if (!proto) ctx.Fail(path + "/template", SceneManager::TemplateFailure(tname));
        } else if (o.contains("overrides")) {
            ctx.Fail(path + "/overrides", "overrides go with a \"template\"");
        }
        // An instance keeps its template's name, without a "(Clone)" suffix, unless the file gives
        // one.
        std::string name = proto ? proto->name() : "GameObject";
        if (auto it = o.find("name"); it != o.end()) ReadValue(*it, name, ctx, path + "/name");
        Transform* parent = nullptr;
        if (auto it = o.find("parent"); it != o.end() && !it->is_null()) {
            long long pid = 0;
            ReadValue(*it, pid, ctx, path + "/parent");
            auto p = m_Ids.find(pid);
            if (p == m_Ids.end()) ctx.Fail(path + "/parent", "no object with id " + std::to_string(pid) + " in this file");
            // Compares array places, not ids, so an object at place 3 can have a parent at 0 to 2.
            // An object naming itself fails too (3 >= 3), and no cycle can form.
            if (p->second >= i) ctx.Fail(path + "/parent", "parent " + std::to_string(pid) + " must be listed before its child");
            parent = m_Entries[p->second].go->transform();
        }
        GameObject* go = proto ? detail::ClonePrototype(*proto) : GameObject::NewDetached(std::string());
        go->name(std::move(name));
        go->m_Prototype = true;
        // Covers the whole tree, because a template copy brings children along.
        SetSceneOfTree(go, scene, [](GameObject* g, Scene* s) { g->m_Scene = s; });
        m_Entries[i].go = go;
        // From here on the object can be reached from m_Roots, directly or through its parent, so
        // Discard frees it if a later read throws.
        if (parent) {
            go->transform()->m_Parent = parent;
            parent->m_Children.push_back(go->transform());
        } else {
            m_Roots.push_back(go);
        }
        // Written to the member instead of through SetActive, so that reading the file sets off no
        // activation.
        if (auto it = o.find("active"); it != o.end()) ReadValue(*it, go->m_ActiveSelf, ctx, path + "/active");
        if (auto it = o.find("tag"); it != o.end()) ReadValue(*it, go->m_Tag, ctx, path + "/tag");
        if (auto it = o.find("layer"); it != o.end()) {
            if (it->is_string()) {
                // Names are looked up in the current table, so project settings that name a layer
                // must be loaded before a file that uses the name.
                int layer = Layers::NameToLayer(it->get<std::string>());
                if (layer < 0) ctx.Fail(path + "/layer", "unknown layer \"" + it->get<std::string>() + "\"");
                go->m_Layer = layer;
                ++GameObject::s_LayerWrites;
            } else {
                int layer = 0;
                ReadValue(*it, layer, ctx, path + "/layer");
                if (layer < 0 || layer > 31) ctx.Fail(path + "/layer", "layer must be 0..31");
                go->m_Layer = layer;
                ++GameObject::s_LayerWrites;
            }
        }

        if (auto it = o.find("components"); it != o.end()) {
            if (!it->is_array()) ctx.Fail(path + "/components", "expected array, got " + JsonTypeName(*it));
            for (size_t k = 0; k < it->size(); ++k) {
                const std::string cpath = path + "/components/" + std::to_string(k);
                const auto& cj = (*it)[k];
                if (!cj.is_object()) ctx.Fail(cpath, "expected object, got " + JsonTypeName(cj));
                CheckKeys(cj, kComponentKeys, ctx, cpath);
                auto t = cj.find("type");
                if (t == cj.end()) ctx.Fail(cpath, "missing \"type\"");
                if (!t->is_string()) ctx.Fail(cpath + "/type", "expected string, got " + JsonTypeName(*t));
                const TypeInfo* info = TypeRegistry::Find(t->get<std::string>());
                // The kind is checked before create() is called, because the cast to Component
                // below holds only for component types.
                if (!info || info->kind != TypeKind::Component)
                    ctx.Fail(cpath + "/type", "unknown component type \"" + t->get<std::string>() + "\"");
                if (!info->create) ctx.Fail(cpath + "/type", "component type \"" + info->name + "\" is abstract");
                auto* c = static_cast<Component*>(info->create());
                if (auto e = cj.find("enabled"); e != cj.end()) {
                    bool enabled = true;
                    // Nothing owns the new component until Attach takes it, so a failed read has
                    // to free it here.
                    try {
                        ReadValue(*e, enabled, ctx, cpath + "/enabled");
                    } catch (...) {
                        delete c;
                        throw;
                    }
                    c->m_Enabled = enabled;
                }
                go->Attach(std::unique_ptr<Component>(c));
                // k is the component's place in the JSON array, by which ReadFields finds its
                // "fields" again. Components that came with a template are not recorded; they are
                // reached through "overrides".
                m_Entries[i].components.emplace_back(c, k);
            }
        }
        // Placement goes onto whichever transform the object ended up with.
        Transform* tr = go->transform();
        // These are local values, relative to the parent. A key left out keeps what the transform
        // already holds, such as a template's placement.
        if (auto it = o.find("position"); it != o.end()) ReadValue(*it, tr->m_LocalPosition, ctx, path + "/position");
        if (auto it = o.find("rotation"); it != o.end()) ReadValue(*it, tr->m_LocalRotation, ctx, path + "/rotation");
        if (auto it = o.find("scale"); it != o.end()) ReadValue(*it, tr->m_LocalScale, ctx, path + "/scale");
        // The reads above write the members directly, so the transform has to be told that it
        // moved.
        tr->MarkMoved();
    }
}

// Run this once Create has made every object the fields refer to: a field at place 2 may point to
// an object at place 5, which ObjectById finds only after it exists.
void ObjectBuilder::ReadFields(size_t begin, size_t end) {
    Context ctx(m_File, *this);
    for (size_t i = begin; i < end && i < m_Doc.size(); ++i) {
        // Overrides go first, so if one of them hits a component that is also listed under
        // "components", the "fields" there are read later and have the last word.
        if (auto ov = m_Doc[i].find("overrides"); ov != m_Doc[i].end()) ApplyOverrides(i, *ov, ctx);
        // Not compared with end(): the result is used only inside the loop, and an entry has
        // components only if Create found this key.
        const auto& comps = m_Doc[i].find("components");
        for (auto& [c, k] : m_Entries[i].components) {
            const auto& cj = (*comps)[k];
            auto f = cj.find("fields");
            if (f == cj.end()) continue;
            const TypeInfo* info = TypeRegistry::Of(*c);
            info->read(*c, *f, ctx, "/objects/" + std::to_string(i) + "/components/" + std::to_string(k) + "/fields");
        }
    }
}

// "overrides": {"WeaponGate": {...}, "Shield/Barrier": {...}}: fields of the first component of
// a type on the instance root, or on the child at the path before the last '/'.
void ObjectBuilder::ApplyOverrides(size_t i, const nlohmann::json& ov, ReadContext& ctx) {
    const std::string path = "/objects/" + std::to_string(i) + "/overrides";
    if (!ov.is_object()) ctx.Fail(path, "expected object, got " + JsonTypeName(ov));
    GameObject* go = m_Entries[i].go;
    for (auto it = ov.begin(); it != ov.end(); ++it) {
        const std::string& key = it.key();
        // Splits at the last slash, so "A/B/Gun" means type "Gun" on the child at path "A/B". A
        // key without a slash, or with one only at the start, means the instance root.
        const auto slash = key.rfind('/');
        const std::string child = slash == std::string::npos ? "" : key.substr(0, slash);
        const std::string type = slash == std::string::npos ? key : key.substr(slash + 1);
        GameObject* target = go;
        if (!child.empty()) {
            Transform* t = go->transform()->Find(child);
            if (!t) ctx.Fail(path + "/" + key, "the template has no child \"" + child + "\"");
            target = t->gameObject();
        }
        const TypeInfo* info = TypeRegistry::Find(type);
        if (!info) ctx.Fail(path + "/" + key, "unknown component type \"" + type + "\"");
        Component* comp = nullptr;
        // Takes the first match in component order; later components of the same type on that
        // object cannot be reached by an override.
        for (auto& c : target->components())
            if (info->isInstance(c.get())) {
                comp = c.get();
                break;
            }
        if (!comp) ctx.Fail(path + "/" + key, "\"" + target->name() + "\" has no " + type + " component");
        // The reader comes from the component found, not from the type in the key, so the fields
        // accepted are those of the component's own registered type.
        TypeRegistry::Of(*comp)->read(*comp, it.value(), ctx, path + "/" + key);
    }
}

// Gives the objects listed in the document, in file order, leaving out those not created yet.
// Children that came with a template copy are not among them.
std::vector<GameObject*> ObjectBuilder::objects() const {
    std::vector<GameObject*> out;
    for (auto& e : m_Entries)
        if (e.go) out.push_back(e.go);
    return out;
}

void ObjectBuilder::Discard() {
    for (GameObject* root : m_Roots) delete root; // frees its children too
    m_Roots.clear();
    // The entries point into the trees just freed, so they are emptied as well; with m_Released
    // set, the destructor does not come back here.
    for (auto& e : m_Entries) e = Entry{};
    m_Released = true;
}

} // namespace eng
