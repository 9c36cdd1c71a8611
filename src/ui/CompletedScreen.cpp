#include "ui/CompletedScreen.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "core/Utilities.h"
#include "data/LocalVariables.h"
#include "data/PlayerData.h"
#include "data/Wallet.h"
#include "flow/GameManager.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/UIButtonBinding.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(CompletedScreen, "CompletedScreen", "Vantorix.UI.CompletedScreen");
// Registered during static initialisation under the names given here; the && skips the second
// entry if the first Add returns false.
[[maybe_unused]] static const bool kHandlers =
    Vantorix::Core::UI::UIHandlers::Add("OnClickNextBtn", &CompletedScreen::OnClickNextBtn) &&
    Vantorix::Core::UI::UIHandlers::Add("StartRewardAndWait", &CompletedScreen::StartRewardAndWait);

using Vantorix::Data::ProductionType;
using Vantorix::Data::Wallet;
using Vantorix::Data::Local::PlayerData;
using Vantorix::Managers::GameManager;

namespace {
ProductionType Production() {
    auto* lv = Vantorix::Data::LocalVariables::Instance();
    return lv ? lv->m_ProductionType : ProductionType::Prototype;
}
int64_t HeldSum(int64_t a, int64_t b) {
    int64_t out;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}
float StepValue(const std::vector<float>& list, size_t i) {
    if (list.empty()) return 0;
    return list[std::min(i, list.size() - 1)];
}
} // namespace

CompletedScreen::CompletedScreen() {
    _showEvent = "LevelCompleteStart";
    _hideEvent = "LevelCompleteEnd";
}

void CompletedScreen::OnEnable() {
    Screen::OnEnable();
    // One subscription to each of the meter's answers, set (not added) on every enable: a claim
    // and a collect both pay and lead on to the next level.
    if (ChanceMeter* m = m_ChanceMeter.get()) {
        const eng::Ref<CompletedScreen> self(this);
        m->onRewardClaimed = [self](int64_t r) {
            if (CompletedScreen* s = self.get()) s->OnChanceMeterRewardClaimed(r);
        };
        m->onRewardCollected = [self](int64_t r) {
            if (CompletedScreen* s = self.get()) s->OnChanceMeterRewardCollected(r);
        };
    }
}

void CompletedScreen::OnDisable() { Screen::OnDisable(); }

void CompletedScreen::Show() {
    Screen::Show();
    ++_shows;
    _rewardChosen = false;
    _rewardCoins = 0;
    _rewardMultiplier = 0;
    if (CurrencyBar* bar = m_CurrencyBar.get()) bar->SetCurrencyText(Wallet::Balance());
    if (eng::GameObject* box = m_RewardBox.get()) box->SetActive(false);
    // The popup shows the count this win reached, however the win was reported.
    if (const PlayerData* pd = PlayerData::Instance(); pd && pd->m_Data) SetPopupScreen(pd->m_Data->m_CompletedLevelCount);
    if (Production() == ProductionType::SoftLaunch) {
        const eng::Ref<CompletedScreen> self(this);
        const int show = _shows;
        Vantorix::Core::Utilities::Utilities::DelayedCall(0.2f, [self, show] {
            CompletedScreen* s = self.get();
            if (!s || s->_shows != show || s->state() != State::Shown) return;
            // The base is what the level put in the wallet: the number shown, multiplied and paid.
            if (ChanceMeter* m = s->m_ChanceMeter.get()) m->Setup(Wallet::LevelCredit());
        });
    }
}

// The meter's answer pays once per shown screen: the wallet gets the level's credit times the
// multiplier now, so a level left before the coins have flown keeps what the player chose.
void CompletedScreen::Grant(int _multiplier) {
    if (_rewardChosen) return;
    _rewardChosen = true;
    const int64_t before = Wallet::Balance();
    _rewardCoins = Wallet::PayLevelReward(_multiplier);
    _rewardMultiplier = _multiplier;
    // Paid is saved at once, so that a restart before the next level does not pay it again.
    if (auto* gm = GameManager::Instance()) gm->RewardPaid();
    RunReward(before, Wallet::Balance());
}

// The amount the meter raised is its base (the level's credit) times the zone: the wallet pays
// the same product from its own record.
void CompletedScreen::OnChanceMeterRewardClaimed(int64_t) {
    const ChanceMeter* m = m_ChanceMeter.get();
    Grant(m ? m->selectedMultiplyValue() : 1);
}

void CompletedScreen::OnChanceMeterRewardCollected(int64_t) { Grant(1); }

void CompletedScreen::StartReward(int64_t _reward) {
    const int64_t b = Wallet::Balance();
    RunReward(b, HeldSum(b, _reward));
}

// Both callbacks capture the bar or nothing at all, never this screen, so they do not depend on it
// when the animation calls them. With no animator the final balance and the state change come at
// once.
void CompletedScreen::RunReward(int64_t _from, int64_t _to) {
    const eng::Ref<CurrencyBar> bar = m_CurrencyBar;
    auto toNext = [] {
        // Advances only from Completed, so an animation that ends after the next button was
        // pressed cannot move the game a second time.
        if (auto* gm = GameManager::Instance(); gm && gm->m_State == GameManager::State::Completed)
            gm->m_State = GameManager::State::NextLevel;
    };
    auto* anim = m_RewardAnimator.get();
    if (!anim) {
        if (CurrencyBar* b = bar.get()) b->SetCurrencyText(_to);
        toNext();
        return;
    }
    anim->StartAnim(
        [bar, _from, _to] {
            if (CurrencyBar* b = bar.get()) b->UpdateCurrency(_from, _to);
        },
        toNext);
}

void CompletedScreen::StartRewardAndWait() {
    if (Production() != ProductionType::Prototype) return;
    auto* anim = m_RewardAnimator.get();
    if (!anim) return;
    const eng::Ref<CurrencyBar> bar = m_CurrencyBar;
    const eng::Ref<eng::GameObject> box = m_RewardBox;
    anim->StartAnim(
        [bar] {
            // Display only: the level's coins are in the wallet already, so the count ends on
            // the balance instead of past it.
            const int64_t b = Wallet::Balance();
            if (CurrencyBar* c = bar.get()) c->UpdateCurrency(std::max<int64_t>(0, b - Wallet::LevelCredit()), b);
        },
        [box] {
            if (eng::GameObject* g = box.get()) g->SetActive(true);
        });
}

void CompletedScreen::SetPopupScreen(int level) {
    const int icons = static_cast<int>(m_GloveSpriteList.size());
    const size_t i = static_cast<size_t>(std::clamp(level - 1, 0, std::max(icons - 1, 0)));
    if (eng::Image* icon = m_GloveIcon.get(); icon && i < m_GloveSpriteList.size()) icon->sprite(m_GloveSpriteList[i].get());
    using Vantorix::Core::Utilities::Utilities;
    auto line = [i](const std::string& name, const std::vector<float>& steps) {
        return name + ": +" + Utilities::GeneralNumber(StepValue(steps, i)) + " => +" + Utilities::GeneralNumber(StepValue(steps, i + 1));
    };
    if (eng::Text* t = m_FireRateText.get()) t->text(line("Fire Rate", m_FireRate));
    if (eng::Text* t = m_RangeText.get()) t->text(line("Range", m_Range));
    if (eng::Text* t = m_PopupTitleText.get())
        t->text(m_PopupTitle + " " + std::to_string(i + 1) + "/" + std::to_string(std::max(icons, 1)));
    if (auto* f = m_ShowPopupFeedback.get()) f->PlayFeedbacks();
}

void CompletedScreen::OnClickNextBtn() {
    if (auto* gm = GameManager::Instance()) gm->m_State = GameManager::State::NextLevel;
}

} // namespace Vantorix::UI
