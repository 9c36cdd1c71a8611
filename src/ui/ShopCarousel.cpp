/*
 * Slides a strip of equally wide pages sideways and keeps the index of the page in view. The arrow
 * handlers check the range before they call ShowPage, which uses its index unchecked.
 */
#include "ui/ShopCarousel.h"

#include "platform/serialize/TypeRegistry.h"
#include "platform/tween/Tween.h"

ENG_REGISTER_TYPE(Vantorix::UI::ShopCarousel, "ShopCarousel", "Vantorix.UI.ShopCarousel");

namespace Vantorix::UI {

ShopCarouselPage* ShopCarousel::m_ActivePage() const {
    // The index is a serialized field and may not fit the list; an empty list ends here too.
    if (m_ActivePageIndex < 0 || m_ActivePageIndex >= static_cast<int>(m_Pages.size())) return nullptr;
    return m_Pages[static_cast<size_t>(m_ActivePageIndex)].get();
}

void ShopCarousel::NextPage() {
    // The size is cast before 1 is taken off, so an empty list gives -1 instead of wrapping round.
    if (m_ActivePageIndex + 1 <= static_cast<int>(m_Pages.size()) - 1) ShowPage(m_ActivePageIndex + 1);
}

void ShopCarousel::PrevPage() {
    if (m_ActivePageIndex - 1 >= 0) ShowPage(m_ActivePageIndex - 1);
}

void ShopCarousel::ShowPage(int _pageIndex) {
    eng::RectTransform* strip = m_PageContainer.get();
    const eng::GridLayoutGroup* grid = m_PageGrid.get();
    if (strip && grid) {
        const glm::vec3 origin = strip->localPosition();
        const glm::vec3 destination(-grid->cellSize().x * static_cast<float>(_pageIndex), origin.y, origin.z);
        eng::Tween::MoveLocalPosition(*this, strip, origin, destination, kSlideSeconds);
    }
    // Changes at once, not when the slide ends, so a quick second press counts on from the new
    // page.
    m_ActivePageIndex = _pageIndex;
}

void ShopCarousel::SetScrollRectWidth() {
    eng::RectTransform* strip = m_PageContainer.get();
    const eng::GridLayoutGroup* grid = m_PageGrid.get();
    if (!strip || !grid) return;
    const float pages = static_cast<float>(m_Pages.size());
    const float width =
        (grid->cellSize().x + grid->spacing().x) * pages + static_cast<float>(grid->padding().m_Left + grid->padding().m_Right);
    strip->sizeDelta({width, strip->sizeDelta().y});
}

} // namespace Vantorix::UI
