#pragma once
#include <string>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::UI {

// Fills a shop page with one row per catalogue item of its category, made from the row
// template (a ShopItemView at its root) the first time the page opens.
class ShopCategoryList : public eng::Component {
public:
    std::string m_Category;
    eng::Ref<eng::GameObject> m_RowTemplate;
    eng::Ref<eng::GameObject> m_Content; // parent of the rows; this object when unset

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
        v("m_Category", m_Category);
        v("m_RowTemplate", m_RowTemplate);
        v("m_Content", m_Content);
    }
    bool takesFrameHooks() const override { return false; }
    void OnEnable() override { Build(); }

    // Makes the rows once; later calls only refresh them.
    void Build();
    int rowCount() const { return m_Rows; }

private:
    bool m_Built = false;
    int m_Rows = 0;
};

} // namespace Vantorix::UI
