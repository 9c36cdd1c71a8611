/*
 * Opens and closes one shop tab by switching its container and selection mark together and playing
 * the matching feedback. Whether the tab is open is read back from the container, so there is no
 * second flag to keep in step. A click is handed to the nearest group above that lists the tab;
 * the tab opens itself only when there is none.
 */
#include "ui/ShopTab.h"

#include <algorithm>

#include "platform/scene/Transform.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/ShopGroup.h"
#include "ui/UIButtonBinding.h"

ENG_REGISTER_TYPE(Vantorix::UI::ShopTab, "ShopTab", "Vantorix.UI.ShopTab");

namespace Vantorix::UI {

[[maybe_unused]] static const bool kHandlers = Vantorix::Core::UI::UIHandlers::Add("OnClickOpenBtn", &ShopTab::OnClickOpenBtn);

bool ShopTab::m_IsActive() const {
    const eng::GameObject* c = m_Container.get();
    return c && c->activeSelf();
}

void ShopTab::Show() {
    if (eng::GameObject* c = m_Container.get()) c->SetActive(true);
    if (eng::GameObject* mark = m_SelectedMark.get()) mark->SetActive(true);
    if (eng::FeedbackPlayer* f = m_BtnShowFeedback.get()) f->PlayFeedbacks();
}

void ShopTab::Hide() {
    if (eng::GameObject* c = m_Container.get()) c->SetActive(false);
    if (eng::GameObject* mark = m_SelectedMark.get()) mark->SetActive(false);
    if (eng::FeedbackPlayer* f = m_BtnHideFeedback.get()) f->PlayFeedbacks();
}

void ShopTab::OnClickOpenBtn() {
    // The group that lists this tab, above it in the layout.
    for (eng::Transform* t = transform()->parent(); t; t = t->parent()) {
        auto* group = t->gameObject()->GetComponent<ShopGroup>();
        // A group above that does not list this tab is passed over and the climb goes on.
        if (group &&
            std::any_of(group->m_Tabs.begin(), group->m_Tabs.end(), [this](const eng::Ref<ShopTab>& r) { return r.get() == this; })) {
            group->ShowTab(this);
            return;
        }
    }
    // Without such a group this tab opens alone, and no other tab is closed.
    Show();
}

} // namespace Vantorix::UI
