#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/feedback/Feedback.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "ui/ChanceMeter.h"
#include "ui/CurrencyBar.h"
#include "ui/RewardAnimator.h"
#include "ui/Screen.h"

namespace Vantorix::UI {

// Shown when a level is won: the coin balance, the upgrade popup and the reward sequence of the
// build's production stage. Prototype: the layout starts a plain count-up of the level's coins,
// then the reward box. SoftLaunch: the chance meter; its claim (the level's coins times the zone)
// or collect (the level's coins once more) pays the reward into the wallet once, coins fly while
// the counter counts up, and the next level follows. Launch: the layout decides (its next button).
class CompletedScreen : public Vantorix::Core::UI::Screen<CompletedScreen> {
public:
    eng::Ref<ChanceMeter> m_ChanceMeter;
    eng::Ref<Vantorix::Plugins::RewardAnimator::RewardAnimator> m_RewardAnimator;
    eng::Ref<CurrencyBar> m_CurrencyBar;
    eng::Ref<eng::GameObject> m_RewardBox;
    eng::Ref<eng::Text> m_FireRateText;
    eng::Ref<eng::Text> m_RangeText;
    eng::Ref<eng::Image> m_GloveIcon;
    std::vector<float> m_FireRate;
    std::vector<float> m_Range;
    std::vector<eng::Ref<eng::Sprite>> m_GloveSpriteList;
    eng::Ref<eng::FeedbackPlayer> m_ShowPopupFeedback;
    // The popup's title: this caption and the step shown out of the steps there are ("... 2/5").
    eng::Ref<eng::Text> m_PopupTitleText;
    std::string m_PopupTitle = "WEAPON UPGRADE";

    template <class V>
    void Fields(V& v) {
        Screen::Fields(v);
        v("m_ChanceMeter", m_ChanceMeter);
        v("m_RewardAnimator", m_RewardAnimator);
        v("m_CurrencyBar", m_CurrencyBar);
        v("m_RewardBox", m_RewardBox);
        v("m_FireRateText", m_FireRateText);
        v("m_RangeText", m_RangeText);
        v("m_GloveIcon", m_GloveIcon);
        v("m_FireRate", m_FireRate);
        v("m_Range", m_Range);
        v("m_GloveSpriteList", m_GloveSpriteList);
        v("m_ShowPopupFeedback", m_ShowPopupFeedback);
        v("m_PopupTitleText", m_PopupTitleText);
        v("m_PopupTitle", m_PopupTitle);
    }

    CompletedScreen();
    void OnEnable() override;
    void OnDisable() override;

    void Show() override;
    using Screen::Show;
    void StartReward(int64_t _reward);
    void StartRewardAndWait();
    void SetPopupScreen(int level);
    void OnClickNextBtn();

    // What this level's reward put in the wallet on top of its coins, and the multiplier it
    // was paid at (1 for a collect); both 0 until the player chose.
    int64_t rewardCoins() const { return _rewardCoins; }
    int rewardMultiplier() const { return _rewardMultiplier; }
    bool rewardChosen() const { return _rewardChosen; }

private:
    void OnChanceMeterRewardClaimed(int64_t _reward);
    void OnChanceMeterRewardCollected(int64_t _reward);
    void Grant(int _multiplier);
    void RunReward(int64_t _from, int64_t _to);

    bool _rewardChosen = false;
    int64_t _rewardCoins = 0;
    int _rewardMultiplier = 0;
    int _shows = 0;
};

} // namespace Vantorix::UI
