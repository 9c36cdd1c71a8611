#include "ui/ShopTab.h"

#include "platform/serialize/TypeRegistry.h"

ENG_REGISTER_TYPE(Vantorix::UI::ShopTab, "ShopTab", "Vantorix.UI.ShopTab");

namespace Vantorix::UI {

bool ShopTab::m_IsActive() const {
    const eng::GameObject* c = m_Container.get();
    return c && c->activeSelf();
}

void ShopTab::Show() {
    if (eng::GameObject* c = m_Container.get()) c->SetActive(true);
    if (eng::FeedbackPlayer* f = m_BtnShowFeedback.get()) f->PlayFeedbacks();
}

void ShopTab::Hide() {
    if (eng::GameObject* c = m_Container.get()) c->SetActive(false);
    if (eng::FeedbackPlayer* f = m_BtnHideFeedback.get()) f->PlayFeedbacks();
}

} // namespace Vantorix::UI
