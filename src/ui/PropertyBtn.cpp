/*
 * Draws the offer for one upgrade and passes presses on. UpdateState alone turns the property and
 * the coin balance into a look and texts; it runs every frame with m_AutoUpdate, otherwise on the
 * first frame and after each purchase attempt. A press goes from OnClick through IncrementValue to
 * the incremental manager.
 */
#include "ui/PropertyBtn.h"

#include <cstdio>

#include "core/PrettyValue.h"
#include "core/Utilities.h"
#include "data/PlayerData.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/UIButtonBinding.h"
#include "upgrades/IncrementalManager.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(PropertyBtn, "PropertyBtn", "Vantorix.UI.PropertyBtn");
ENG_REGISTER_TYPE(IncrementalPropertyButton, "IncrementalPropertyButton", "Vantorix.UI.IncrementalPropertyButton");
[[maybe_unused]] static const bool kHandlers = Vantorix::Core::UI::UIHandlers::Add("OnClick", &PropertyBtn::OnClick);

using Vantorix::IncrementalIdle::IncrementalManager;

namespace {
void SetAll(const std::vector<eng::Ref<eng::Text>>& texts, const std::string& text) {
    for (const auto& t : texts)
        if (eng::Text* x = t.get()) x->text(text);
}
} // namespace

void PropertyBtn::OnFirstFrame() {
    if (!m_AutoUpdate) UpdateState();
}

void PropertyBtn::OnFrame() {
    if (m_AutoUpdate) UpdateState();
}

void PropertyBtn::OnClick() {
    const eng::GameObject* free = m_FreeState.get();
    // While the free look is up, a press buys nothing.
    if (free && free->activeSelf()) return;
    IncrementValue(false);
}

void PropertyBtn::IncrementValue(bool) {
    if (auto* m = IncrementalManager::Instance()) m->IncrementValue(m_PropertyId);
    // Without auto update nothing else would redraw the new level, price and balance check.
    if (!m_AutoUpdate) UpdateState();
}

void PropertyBtn::UpdateState() {
    auto* manager = IncrementalManager::Instance();
    auto* property = manager ? manager->GetProperty(m_PropertyId) : nullptr;
    // With no manager or an unknown id, the look and texts stay as they were.
    if (!property) return;
    const auto* next = property->GetNextValue();
    // The index counts from zero: index 0 reads "Level 1".
    const int level = property->m_CurrentValueIndex + 1;
    auto* btn = m_Btn.get();
    // No next value means the last level is reached. The return comes before next is dereferenced,
    // so the texts keep what they last showed.
    if (!next) {
        SetStates(m_MaxState.get());
        if (btn) btn->interactable(false);
        return;
    }
    const int64_t balance = Vantorix::Data::Local::PlayerData::CoinBalance();
    // An exact balance is enough: 100 coins buy a cost of 100.
    const bool affordable = balance >= next->m_Cost;
    if (btn) btn->interactable(affordable);
    SetStates(affordable ? m_ValidState.get() : m_InValidState.get());
    UpdateCostTexts(Vantorix::Core::Data::PrettyValue::CoinText(next->m_Cost, m_PrettyValue));
    UpdateValueTexts("+" + Vantorix::Core::Utilities::Utilities::GeneralNumber(next->m_Value));
    UpdateLevelTexts("Level " + std::to_string(level));
}

// Turns on the given object and turns off the others. Null matches none of them, so it turns all
// four off.
void PropertyBtn::SetStates(eng::GameObject* _stateObj) {
    for (const auto* state : {&m_ValidState, &m_InValidState, &m_FreeState, &m_MaxState})
        if (eng::GameObject* go = state->get()) go->SetActive(go == _stateObj);
}

// If several are active, the first in this order wins; null if none is.
eng::GameObject* PropertyBtn::shownState() const {
    for (const auto* state : {&m_ValidState, &m_InValidState, &m_FreeState, &m_MaxState})
        if (eng::GameObject* go = state->get(); go && go->activeSelf()) return go;
    return nullptr;
}

void PropertyBtn::UpdateCostTexts(const std::string& _text) { SetAll(m_CostTexts, _text); }
void PropertyBtn::UpdatePropertyNameTexts(const std::string& _text) { SetAll(m_PropertyNameTexts, _text); }
void PropertyBtn::UpdateValueTexts(const std::string& _text) { SetAll(m_ValueTexts, _text); }
void PropertyBtn::UpdateLevelTexts(const std::string& _text) { SetAll(m_LevelTexts, _text); }

} // namespace Vantorix::UI
