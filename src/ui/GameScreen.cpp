/*
 * Ties the run's gameplay events to what the player sees, and the screen's buttons to the game
 * state. OnCreate subscribes to three events and keeps their ids, which OnDestroy hands back.
 * Reaching the merge area leads to the complete button by one of two ways: after a one-second
 * delay when the save data has the tutorial flag, otherwise through a routine that shows the hint
 * and waits for a touch. Pressing that button raises an event and does nothing else here.
 */
#include "ui/GameScreen.h"

#include "core/GameEvents.h"
#include "core/Logger.h"
#include "core/Utilities.h"
#include "data/PlayerData.h"
#include "data/Wallet.h"
#include "flow/GameManager.h"
#include "platform/input/Touch.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/UIButtonBinding.h"

namespace Vantorix::UI {

using Vantorix::Core::UI::UIHandlers;
using Vantorix::Core::Utilities::Utilities;
using Vantorix::Data::Local::PlayerData;
using Vantorix::Managers::GameManager;

ENG_REGISTER_TYPE(GameScreen, "GameScreen", "Vantorix.UI.GameScreen");
// Registration happens during static initialization. The && runs the calls from left to right,
// each only if the ones before it returned true.
[[maybe_unused]] static const bool kHandlers = UIHandlers::Add("SimulationEnd", &GameScreen::SimulationEnd) &&
                                               UIHandlers::Add("OnClickIncreaseCoin", &GameScreen::OnClickIncreaseCoin) &&
                                               UIHandlers::Add("OnClickDecreaseCoin", &GameScreen::OnClickDecreaseCoin) &&
                                               UIHandlers::Add("OnClickCompleteLevel", &GameScreen::OnClickCompleteLevel) &&
                                               UIHandlers::Add("OnClickFailLevel", &GameScreen::OnClickFailLevel) &&
                                               UIHandlers::Add("OnClickFinishLevel", &GameScreen::OnClickFinishLevel);

GameScreen::GameScreen() {
    _showEvent = "PlayStart";
    _hideEvent = "PlayEnd";
}

void GameScreen::OnCreate() {
    Screen::OnCreate();
    // Only the screen that is the instance answers, as a second copy would not be found.
    if (Instance() != this) return;
    using Vantorix::Managers::GameEvents;
    // Each callback captures this Ref instead of a raw `this` and asks it for the screen when it
    // runs; if that gives null, the callback does nothing.
    eng::Ref<GameScreen> self(this);
    _coinsListener = GameEvents::CoinsEarned().AddListener([self](float value, eng::Transform* where) {
        if (GameScreen* s = self.get()) s->CreateMoneyIncome(value, where);
    });
    _mergeAreaListener = GameEvents::MergeAreaReached().AddListener([self] {
        if (GameScreen* s = self.get()) s->ShowTutorial();
    });
    _mergePhaseListener = GameEvents::MergePhaseStarted().AddListener([self] {
        if (GameScreen* s = self.get()) s->HideSlider();
    });
    // The slider is handed over as a lookup, not as a pointer, so it is resolved at the time of
    // the call and may come back null.
    CoreSlider::Place(CoreSlider::Where::GameScreen, [self]() -> CoreSlider* {
        GameScreen* s = self.get();
        return s ? s->m_GameScreenSlider.get() : nullptr;
    });
}

void GameScreen::OnDestroy() {
    using Vantorix::Managers::GameEvents;
    // An id of zero is skipped: a second copy of the screen left OnCreate early and has nothing to
    // remove.
    if (_coinsListener) GameEvents::CoinsEarned().RemoveListener(_coinsListener);
    if (_mergeAreaListener) GameEvents::MergeAreaReached().RemoveListener(_mergeAreaListener);
    if (_mergePhaseListener) GameEvents::MergePhaseStarted().RemoveListener(_mergePhaseListener);
    _coinsListener = _mergeAreaListener = _mergePhaseListener = 0;
}

void GameScreen::HideSlider() {
    if (CoreSlider* slider = m_GameScreenSlider.get()) slider->gameObject()->SetActive(false);
}

// The amount is ignored, so every burst looks alike. The emitter is placed before Play so that the
// burst starts at the earner.
void GameScreen::CreateMoneyIncome(float, eng::Transform* constraint) {
    if (auto* p = m_MoneyParticle.get()) {
        p->SetEmitterTransform(constraint);
        p->Play();
    }
}

void GameScreen::SimulationEnd() { Vantorix::Managers::EventManager::TriggerEvent("SimulationFinished", nullptr); }

// Absent save data counts as "not shown yet", so the tutorial plays in that case too.
void GameScreen::ShowTutorial() {
    PlayerData* pd = PlayerData::Instance();
    const bool done = pd && pd->m_Data && pd->m_Data->m_TutorialHasShown;
    if (!done) {
        StartRoutine(DoMergeTutorial());
        return;
    }
    // The delayed call captures a copy of the button's Ref and not the screen, so it does not
    // touch the screen a second later.
    eng::Ref<eng::GameObject> button = m_SimulationCompleteButton;
    Utilities::DelayedCall(1.0f, [button] {
        if (auto* go = button.get()) go->SetActive(true);
    });
}

// The hint stays up for at least two seconds. A pointer already held when they end counts as the
// touch, so no new press is needed. The button appears before the hint goes, and the flag set here
// makes later visits take the short way in ShowTutorial.
eng::Routine GameScreen::DoMergeTutorial() {
    if (auto* hint = m_MergeTutorial.get()) hint->SetActive(true);
    co_await eng::WaitForSeconds(2);
    while (!eng::Touch::pointerHeld()) co_await eng::WaitForNextFrame();
    if (auto* go = m_SimulationCompleteButton.get()) go->SetActive(true);
    if (PlayerData* pd = PlayerData::Instance(); pd && pd->m_Data) pd->m_Data->m_TutorialHasShown = true;
    if (auto* hint = m_MergeTutorial.get()) hint->SetActive(false);
}

void GameScreen::OnClickIncreaseCoin() { Vantorix::Data::Wallet::AddLevelCoins(10, Vantorix::Data::Wallet::Debug); }
void GameScreen::OnClickDecreaseCoin() { Vantorix::Data::Wallet::AddLevelCoins(-10, Vantorix::Data::Wallet::Debug); }

void GameScreen::OnClickCompleteLevel() {
    if (auto* gm = GameManager::Instance()) {
        // The state is set before CompleteLevel runs, so that call already sees Finishing.
        // OnClickFinishLevel sets the same state without making the call.
        gm->m_State = GameManager::State::Finishing;
        gm->CompleteLevel();
    }
}

void GameScreen::OnClickFailLevel() {
    if (auto* gm = GameManager::Instance()) gm->m_State = GameManager::State::Failed;
}

void GameScreen::OnClickFinishLevel() {
    if (auto* gm = GameManager::Instance()) gm->m_State = GameManager::State::Finishing;
}

} // namespace Vantorix::UI
