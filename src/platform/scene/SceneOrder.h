#pragma once
#include <vector>

namespace eng {

class Component;
class Scene;

// Sorts components of the loaded scenes into scene order (scene, then depth first, and on one
// object the order of its components), as a walk of the scenes would meet them. Those a walk
// would not meet are dropped: objects in no loaded scene (templates, objects being built), and
// inactive ones unless `includeInactive`. `only` keeps one scene's, loaded or not.
void SceneOrder(std::vector<Component*>& items, bool includeInactive, const Scene* only = nullptr);

} // namespace eng
