#pragma once
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Routine.h"
#include "platform/ui/UIParticleEmitter.h"
#include "runner/CoreSlider.h"
#include "ui/Screen.h"

namespace Vantorix::UI {

// The screen of the run: the era slider, the coin burst of every income, and the button that
// ends the merge phase.
class GameScreen : public Vantorix::Core::UI::Screen<GameScreen> {
public:
    eng::Ref<eng::UIParticleEmitter> m_MoneyParticle;
    eng::Ref<eng::GameObject> m_SimulationCompleteButton;
    eng::Ref<CoreSlider> m_GameScreenSlider;
    eng::Ref<eng::GameObject> m_MergeTutorial;

    template <class V>
    void Fields(V& v) {
        Screen::Fields(v);
        v("m_MoneyParticle", m_MoneyParticle);
        v("m_SimulationCompleteButton", m_SimulationCompleteButton);
        v("m_GameScreenSlider", m_GameScreenSlider);
        v("m_MergeTutorial", m_MergeTutorial);
    }

    GameScreen();
    void OnCreate() override;
    void OnDestroy() override;

    // The coin burst of an income of `moneyValue` coins (before the multiplier) from `constraint`.
    // Only the view: the rule (the income multiplier, the wallet) is Income::Earn's, which the
    // earner calls before it raises GameEvents::CoinsEarned, so no coin hangs on a screen.
    void CreateMoneyIncome(float moneyValue, eng::Transform* constraint);
    // The player reached the merge area.
    void ShowTutorial();
    // Bound to the end-of-merge button.
    void SimulationEnd();

    void OnClickIncreaseCoin();
    void OnClickDecreaseCoin();
    void OnClickCompleteLevel();
    void OnClickFailLevel();
    void OnClickFinishLevel();

private:
    eng::Routine DoMergeTutorial();
    void HideSlider();

    // Listener ids on the gameplay events; zero when not listening.
    int _coinsListener = 0;
    int _mergeAreaListener = 0;
    int _mergePhaseListener = 0;
};

} // namespace Vantorix::UI
