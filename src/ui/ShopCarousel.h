#pragma once
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "ui/ShopCarouselPage.h"

namespace Vantorix::UI {

// A row of shop pages side by side on a strip that slides to the page in view.
class ShopCarousel : public eng::Component {
public:
    static constexpr float kSlideSeconds = 0.2f;

    eng::Ref<eng::RectTransform> m_PageContainer;
    eng::Ref<eng::GridLayoutGroup> m_PageGrid; // its cell width is a page's width
    std::vector<eng::Ref<ShopCarouselPage>> m_Pages;
    int m_ActivePageIndex = 0;

    template <class V>
    void Fields(V& v) {
        eng::Component::Fields(v);
        v("m_PageContainer", m_PageContainer);
        v("m_PageGrid", m_PageGrid);
        v("m_Pages", m_Pages);
        v("m_ActivePageIndex", m_ActivePageIndex);
    }
    bool takesFrameHooks() const override { return false; }

    ShopCarouselPage* m_ActivePage() const;
    // Bound to the arrow buttons; past either end they do nothing.
    void NextPage();
    void PrevPage();
    // Sizes the strip to hold every page; for whoever lays the pages out.
    void SetScrollRectWidth();

private:
    void ShowPage(int _pageIndex);
};

} // namespace Vantorix::UI
