#pragma once
#include <string>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

// Puts the trail worn from the shop behind the runner: the worn item's template is made under
// the anchor and takes the item's material; another trail put on replaces it, none removes it.
class RunnerTrail : public eng::Component {
public:
    std::string m_Category = "Trails";
    eng::Ref<eng::Transform> m_Anchor; // where the trail starts; this object when unset

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
        v("m_Category", m_Category);
        v("m_Anchor", m_Anchor);
    }
    void OnEnable() override { Apply(); }
    void OnFrame() override { Apply(); }

    // The worn item's id as put on, empty when none is worn.
    const std::string& wornId() const { return m_WornId; }
    // The trail made from the worn item, null when it brings none.
    eng::GameObject* trail() const { return m_Trail.get(); }
    void Apply();

private:
    bool m_Applied = false;
    std::string m_WornId;
    eng::Ref<eng::GameObject> m_Trail;
};
