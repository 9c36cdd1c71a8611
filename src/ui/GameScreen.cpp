/*
 * Pays out the income of a run and leads the player out of the merge phase. Income is multiplied
 * by the current upgrade value, rounded to whole coins and credited through a delayed call, while
 * the particle burst starts at once. The tutorial flag in the save data decides whether the
 * completion button appears after a plain delay or after a hint and a touch. The other click
 * handlers change coins or set the game manager's state directly.
 */
#include "ui/GameScreen.h"

#include <cmath>
#include <limits>

#include "core/Logger.h"
#include "core/Utilities.h"
#include "data/PlayerData.h"
#include "flow/GameManager.h"
#include "platform/input/Touch.h"
#include "platform/serialize/TypeRegistry.h"
#include "ui/UIButtonBinding.h"
#include "upgrades/IncrementalManager.h"

namespace Vantorix::UI {

using Vantorix::Core::UI::UIHandlers;
using Vantorix::Core::Utilities::Utilities;
using Vantorix::Data::Local::PlayerData;
using Vantorix::Managers::GameManager;

ENG_REGISTER_TYPE(GameScreen, "GameScreen", "Vantorix.UI.GameScreen");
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

int GameScreen::RoundCoins(float coins) {
    if (std::isnan(coins)) return 0;
    // Halves go to the even neighbour whatever the floating-point rounding mode.
    const double c = static_cast<double>(coins);
    const double f = std::floor(c);
    double v = std::floor(c + 0.5);
    // 2.5 has the even floor 2 and stays 2, while 3.5 has the odd floor 3 and becomes 4. For -2.5
    // the floor is -3 and fmod gives -1, so the result is -2.
    if (c - f == 0.5) v = std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined. Infinities end here too.
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

float GameScreen::IncomeMultiplier() {
    auto* manager = Vantorix::IncrementalIdle::IncrementalManager::Instance();
    auto* property = manager ? manager->GetProperty("Income") : nullptr;
    if (!property) {
        // Paying the plain amount beats losing the coins.
        Vantorix::Core::Logger::LogError("GameScreen", "No \"Income\" upgrade property; coins are paid unmultiplied");
        return 1.0f;
    }
    return property->GetCurrentValue().m_Value;
}

void GameScreen::CreateMoneyIncome(float moneyValue, eng::Transform* constraint) {
    const float coins = IncomeMultiplier() * moneyValue;
    if (auto* p = m_MoneyParticle.get()) {
        p->SetEmitterTransform(constraint);
        p->Play();
    }
    // The amount is fixed now, so an upgrade bought during the half second does not change it, and
    // the callback needs nothing from this screen.
    const int amount = RoundCoins(coins);
    Utilities::DelayedCall(0.5f, [amount] { PlayerData::IncreaseInGameCoin(amount, "game_screen_income"); });
}

void GameScreen::SimulationEnd() { Vantorix::Managers::EventManager::TriggerEvent("SimulationFinished", nullptr); }

void GameScreen::ShowTutorial() {
    PlayerData* pd = PlayerData::Instance();
    // Missing save data counts as not done, so the tutorial runs.
    const bool done = pd && pd->m_Data && pd->m_Data->m_TutorialHasShown;
    if (!done) {
        StartRoutine(DoMergeTutorial());
        return;
    }
    // The callback captures the button's reference instead of this screen, and resolves and checks
    // it only when the delay is over.
    eng::Ref<eng::GameObject> button = m_SimulationCompleteButton;
    Utilities::DelayedCall(1.0f, [button] {
        if (auto* go = button.get()) go->SetActive(true);
    });
}

eng::Routine GameScreen::DoMergeTutorial() {
    if (auto* hint = m_MergeTutorial.get()) hint->SetActive(true);
    // A pointer already held when the two seconds are up ends the wait below at once, as the loop
    // tests for holding and not for a new press.
    co_await eng::WaitForSeconds(2);
    while (!eng::Touch::pointerHeld()) co_await eng::WaitForNextFrame();
    if (auto* go = m_SimulationCompleteButton.get()) go->SetActive(true);
    // Set only after the touch, so a routine stopped while waiting leaves the tutorial to run
    // again.
    if (PlayerData* pd = PlayerData::Instance(); pd && pd->m_Data) pd->m_Data->m_TutorialHasShown = true;
    if (auto* hint = m_MergeTutorial.get()) hint->SetActive(false);
}

void GameScreen::OnClickIncreaseCoin() { PlayerData::IncreaseInGameCoin(10, "debug_console"); }
void GameScreen::OnClickDecreaseCoin() { PlayerData::DecreaseInGameCoin(10, "debug_console"); }

void GameScreen::OnClickCompleteLevel() {
    if (auto* gm = GameManager::Instance()) {
        // The state changes first, so CompleteLevel already runs under Finishing.
        // OnClickFinishLevel sets the same state without that call.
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
