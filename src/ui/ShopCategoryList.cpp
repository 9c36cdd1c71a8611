/*
 * Fills a shop page with rows cloned from a template and hands each one its catalogue item. The
 * first Build makes the rows; later ones only have the existing views read their items again.
 */
#include "ui/ShopCategoryList.h"

#include "core/Logger.h"
#include "data/ShopData.h"
#include "data/ShopPurchases.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/ShopItemView.h"

ENG_REGISTER_TYPE(Vantorix::UI::ShopCategoryList, "ShopCategoryList", "Vantorix.UI.ShopCategoryList");

namespace Vantorix::UI {

void ShopCategoryList::Build() {
    if (m_Built) {
        for (ShopItemView* view : gameObject()->GetComponentsInChildren<ShopItemView>()) view->Refresh();
        return;
    }
    // Set ahead of the checks below, so a page that fails them logs the error once and stays
    // without rows.
    m_Built = true;
    Vantorix::Data::ShopPurchases::Apply();
    const auto* shop = Vantorix::Data::ShopData::Instance();
    const eng::GameObject* row = m_RowTemplate.get();
    // Testing the template here lets the loop use each clone's view without a null check.
    if (!shop || !row || !row->GetComponent<ShopItemView>()) {
        Vantorix::Core::Logger::LogError("Shop", "the shop page " + gameObject()->name() +
                                                     " needs the shop catalogue and a row template with a ShopItemView");
        return;
    }
    eng::GameObject* content = m_Content ? m_Content.get() : gameObject();
    for (Vantorix::Data::ShopItem* item : shop->GetCategoryItems(m_Category)) {
        eng::GameObject* made = eng::Instantiate(row, content->transform());
        auto* view = made->GetComponent<ShopItemView>();
        // The item goes in before the row is switched on, because enabling a row runs Refresh,
        // which reads m_Item.
        view->m_Item = item;
        made->SetActive(true); // the template itself is kept switched off
        view->Refresh();
        ++m_Rows;
    }
}

} // namespace Vantorix::UI
