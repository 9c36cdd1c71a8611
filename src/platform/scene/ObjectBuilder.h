#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/serialize/ReadContext.h"

namespace eng {

class Component;
class GameObject;
class Scene;

// Builds the object tree of a scene or template file:
//   {"objects": [{"id": 1, "name": "Gate", "parent": 0, "active": true, "tag": "Gate",
//                 "layer": "Default", "position": [0, 0, 5], "rotation": [0, 90, 0],
//                 "scale": [1, 1, 1],
//                 "components": [{"type": "WeaponGate", "enabled": true, "fields": {...}}]}]}
// An entry with "template": "Name" is a copy of that template (its own "name", placement,
// "active", "tag" and "layer" keys replace the template's; "overrides" sets component fields,
// see ApplyOverrides; "components" adds more). A parent is listed before its children. Objects are made in a first pass and their fields
// read in a second, so references may point anywhere in the file. Nothing runs a hook: the
// objects stay prototypes until the caller activates them.
class ObjectBuilder {
public:
    ObjectBuilder(std::string file, const nlohmann::json& doc);
    ~ObjectBuilder();
    ObjectBuilder(const ObjectBuilder&) = delete;
    ObjectBuilder& operator=(const ObjectBuilder&) = delete;

    size_t count() const { return m_Doc.size(); }
    // Both throw ContentError.
    void Create(size_t begin, size_t end, Scene* scene);
    void ReadFields(size_t begin, size_t end);

    const std::vector<GameObject*>& roots() const { return m_Roots; }
    std::vector<GameObject*> objects() const;
    // Frees everything built so far; no hooks run.
    void Discard();
    // The caller owns the objects from now on.
    void Release() { m_Released = true; }

private:
    class Context;
    void ApplyOverrides(size_t index, const nlohmann::json& overrides, ReadContext& ctx);
    struct Entry {
        GameObject* go = nullptr;
        std::vector<std::pair<Component*, size_t>> components; // component, index in file
    };
    std::string m_File;
    const nlohmann::json& m_Doc; // the "objects" array
    std::vector<Entry> m_Entries;
    std::unordered_map<long long, size_t> m_Ids;
    std::vector<GameObject*> m_Roots;
    bool m_Released = false;
};

} // namespace eng
