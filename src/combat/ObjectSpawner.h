#pragma once
#include <map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

// Spawns copies of templates and takes them back for reuse. The pool lives in the active scene,
// so a level's shots and effects go away with the level.
class ObjectSpawner : public eng::Component {
public:
    bool takesFrameHooks() const override { return false; }

    // An inactive copy made earlier from the same template, or a new one; placed and activated.
    static eng::GameObject* Spawn(const eng::GameObject* original, const glm::vec3& position, const glm::quat& rotation);
    // Deactivates a spawned object so a later spawn can reuse it; others are destroyed.
    static void Recycle(eng::GameObject* instance);

    int liveCount() const;
    int pooledCount() const;

private:
    static ObjectSpawner* Find(bool create);
    std::map<uint64_t, std::vector<eng::Ref<eng::GameObject>>> m_Pools;
};

// Marks an object that came from the spawner and which template it copies.
class SpawnedFrom : public eng::Component {
public:
    uint64_t m_Key = 0;
    bool takesFrameHooks() const override { return false; }
};
