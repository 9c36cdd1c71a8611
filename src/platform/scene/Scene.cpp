/*
 * Keeps a scene's ordered roots by linear search: removing an unlisted object does nothing, and
 * asking for its index gives -1.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

namespace eng {

void Scene::AddRoot(GameObject* go) { m_Roots.push_back(go); }

void Scene::RemoveRoot(GameObject* go) {
    auto it = std::find(m_Roots.begin(), m_Roots.end(), go);
    if (it != m_Roots.end()) m_Roots.erase(it);
}

int Scene::RootIndex(const GameObject* go) const {
    auto it = std::find(m_Roots.begin(), m_Roots.end(), go);
    return it == m_Roots.end() ? -1 : static_cast<int>(it - m_Roots.begin());
}

void Scene::InsertRoot(GameObject* go, int index) {
    // A negative index inserts at the front, and one past the end appends.
    index = std::clamp(index, 0, static_cast<int>(m_Roots.size()));
    m_Roots.insert(m_Roots.begin() + index, go);
}

} // namespace eng
