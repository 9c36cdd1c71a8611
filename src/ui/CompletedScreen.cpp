/*
 * Carries a won level's reward from the meter's answer to the change of game state. In the soft
 * launch stage Show sets the meter up after a short delay; its answer goes to Grant, which changes
 * the wallet first and then has RunReward play the counter between the two balances.
 * StartRewardAndWait is the prototype path and only changes what is displayed. Show clears the
 * choice made on the last showing, so Grant cannot pay again until Show has run.
 */
#include "ui/CompletedScreen.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "core/Utilities.h"
#include "data/LocalVariables.h"
#include "data/PlayerData.h"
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
using Vantorix::Data::Local::PlayerData;
using Vantorix::Managers::GameManager;

namespace {
ProductionType Production() {
    auto* lv = Vantorix::Data::LocalVariables::Instance();
    // Without the local variables the stage counts as Prototype.
    return lv ? lv->m_ProductionType : ProductionType::Prototype;
}
int64_t LevelCoins() {
    const PlayerData* pd = PlayerData::Instance();
    return pd ? pd->m_Data->m_InGameCurrencies.m_Coin.m_Value : 0;
}
// Adds without wrapping. Overflow needs two operands of the same sign, so the sign of b tells
// which limit was passed: the largest value plus 1 stays the largest value.
int64_t HeldSum(int64_t a, int64_t b) {
    int64_t out;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}
// An index past the end gives the last step, so with three entries index 3 reads entry 2; an empty
// list gives 0.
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
    // One subscription to the meter, set (not added) on every enable.
    if (ChanceMeter* m = m_ChanceMeter.get()) {
        // The callback looks the screen up through this Ref when it fires, and does nothing if the
        // screen is gone.
        const eng::Ref<CompletedScreen> self(this);
        if (Production() != ProductionType::Prototype)
            m->onRewardClaimed = [self](int64_t r) {
                if (CompletedScreen* s = self.get()) s->OnChanceMeterRewardClaimed(r);
            };
        else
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
    if (CurrencyBar* bar = m_CurrencyBar.get()) bar->SetCurrencyText(PlayerData::CoinBalance());
    if (eng::GameObject* box = m_RewardBox.get()) box->SetActive(false);
    if (Production() == ProductionType::SoftLaunch) {
        const eng::Ref<CompletedScreen> self(this);
        // The delayed call remembers which showing started it. If the screen is shown again within
        // the 0.2 seconds, the first call finds _shows one higher than its copy and leaves the
        // meter to the second.
        const int show = _shows;
        Vantorix::Core::Utilities::Utilities::DelayedCall(0.2f, [self, show] {
            CompletedScreen* s = self.get();
            if (!s || s->_shows != show || s->state() != State::Shown) return;
            if (ChanceMeter* m = s->m_ChanceMeter.get()) m->Setup(LevelCoins());
        });
    }
}

// The meter's answer pays once per shown screen: the wallet gets it now, so a level left before
// the coins have flown keeps what the player chose.
void CompletedScreen::Grant(int64_t _reward, int _multiplier) {
    if (_rewardChosen) return;
    _rewardChosen = true;
    // The gain is measured as the difference between two balances instead of being taken from
    // _reward, so rewardCoins and the count-up match what the wallet really received.
    const int64_t before = PlayerData::CoinBalance();
    PlayerData::IncreaseCoin(_reward, "level_reward");
    _rewardCoins = PlayerData::CoinBalance() - before;
    _rewardMultiplier = _multiplier;
    RunReward(before, PlayerData::CoinBalance());
}

void CompletedScreen::OnChanceMeterRewardClaimed(int64_t _reward) {
    const ChanceMeter* m = m_ChanceMeter.get();
    // The multiplier is only recorded here; _reward arrives already multiplied.
    Grant(_reward, m ? m->selectedMultiplyValue() : 1);
}

void CompletedScreen::OnChanceMeterRewardCollected(int64_t _reward) { Grant(_reward, 1); }

// Leaves the wallet alone: it plays the count from the present balance to that balance plus the
// reward, then advances the game as RunReward does.
void CompletedScreen::StartReward(int64_t _reward) {
    const int64_t b = PlayerData::CoinBalance();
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
            // Display only: the level's coins are in the wallet already.
            const int64_t b = PlayerData::CoinBalance();
            if (CurrencyBar* c = bar.get()) c->UpdateCurrency(b, HeldSum(b, LevelCoins()));
        },
        [box] {
            if (eng::GameObject* g = box.get()) g->SetActive(true);
        });
}

void CompletedScreen::SetPopupScreen(int level) {
    const int icons = static_cast<int>(m_GloveSpriteList.size());
    // Levels count from 1 and are held to the icon list: with five icons level 1 gives 0 and level
    // 9 gives 4. The inner max keeps the clamp's upper bound from falling below its lower one when
    // the list is empty; the size test below then skips the icon.
    const size_t i = static_cast<size_t>(std::clamp(level - 1, 0, std::max(icons - 1, 0)));
    if (eng::Image* icon = m_GloveIcon.get(); icon && i < m_GloveSpriteList.size()) icon->sprite(m_GloveSpriteList[i].get());
    using Vantorix::Core::Utilities::Utilities;
    auto line = [i](const std::string& name, const std::vector<float>& steps) {
        // Shows the step at i and the one after it; at the end of a list StepValue repeats the
        // last entry, so both numbers are equal.
        return name + ": +" + Utilities::GeneralNumber(StepValue(steps, i)) + " => +" + Utilities::GeneralNumber(StepValue(steps, i + 1));
    };
    if (eng::Text* t = m_FireRateText.get()) t->text(line("Fire Rate", m_FireRate));
    if (eng::Text* t = m_RangeText.get()) t->text(line("Range", m_Range));
    if (auto* f = m_ShowPopupFeedback.get()) f->PlayFeedbacks();
}

void CompletedScreen::OnClickNextBtn() {
    if (auto* gm = GameManager::Instance()) gm->m_State = GameManager::State::NextLevel;
}

} // namespace Vantorix::UI
