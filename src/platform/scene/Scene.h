#pragma once
#include <string>
#include <vector>

namespace eng {

class GameObject;

// A loaded scene: an ordered list of root objects.
class Scene {
public:
    explicit Scene(std::string name, std::string path = {}) : m_Name(std::move(name)), m_Path(std::move(path)) {}

    const std::string& name() const { return m_Name; }
    const std::string& path() const { return m_Path; }
    bool isLoaded() const { return m_Live; }
    int rootCount() const { return static_cast<int>(m_Roots.size()); }
    const std::vector<GameObject*>& GetRootGameObjects() const { return m_Roots; }
    int id() const { return m_Id; }

    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    int RootIndex(const GameObject* go) const;
    void InsertRoot(GameObject* go, int index);

private:
    friend class SceneManager;
    friend class Runtime;
    friend class GameObject;
    std::string m_Name;
    std::string m_Path;
    std::vector<GameObject*> m_Roots;
    bool m_Live = false; // in the loaded list: its objects may be active
    bool m_Prototype = false;
    int m_Id = 0;
};

} // namespace eng
