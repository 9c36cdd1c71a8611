/*
 * Keeps the page's own transform as a rect; the dynamic cast gives null if the transform is of
 * another kind.
 */
#include "ui/ShopCarouselPage.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::UI::ShopCarouselPage, "ShopCarouselPage", "Vantorix.UI.ShopCarouselPage");

namespace Vantorix::UI {

void ShopCarouselPage::OnCreate() { m_Rect = dynamic_cast<eng::RectTransform*>(transform()); }

} // namespace Vantorix::UI
