/*
 * Plays a level's reward: pooled coins scatter from a spawn point and fly to a target while a
 * label counts up the level's coins. OnEnable starts the label routine; StartAnim starts the coin
 * routine. The two meet only in _finishLabel, which makes the label skip to the full amount. The
 * label routine empties the level's coin count when it ends, and the coin routine calls back when
 * the first coin appears and when the flight is over.
 */
#include "ui/RewardAnimator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "core/Logger.h"
#include "core/PrettyValue.h"
#include "data/PlayerData.h"
#include "data/RemoteVariables.h"
#include "data/Wallet.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/input/Touch.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace Vantorix::Plugins::RewardAnimator {

ENG_REGISTER_TYPE(RewardAnimator, "RewardAnimator", "Vantorix.Plugins.RewardAnimator.RewardAnimator");

using Vantorix::Data::Local::PlayerData;

namespace {
// Progress per second of a move; a speed that would never arrive (zero, negative, NaN) arrives
// at once instead of holding the effect for ever.
float Rate(float speed) { return speed > 0 && std::isfinite(speed) ? speed : 1e9f; }
// A negative, NaN or infinite delay becomes zero, so no routine waits for ever.
float Delay(float seconds) { return seconds > 0 && std::isfinite(seconds) ? seconds : 0.0f; }
} // namespace

void RewardAnimator::OnEnable() {
    // Cleared before the routine starts, since a flag left from an earlier reward would skip the
    // count-up.
    _finishLabel = false;
    if (auto* t = m_CurrencyAmountText.get()) t->text("");
    StartRoutine(DOUpdateCurrencyText());
}

void RewardAnimator::OnFrame() {
    if (Vantorix::Data::Remote::RemoteVariables::DevelopmentKeys() && eng::Keyboard::GetKeyDown("A")) {
        Vantorix::Data::Wallet::AddLevelCoins(250, Vantorix::Data::Wallet::Debug);
        // Unlike StartAnim this leaves _finishLabel alone, so a running count-up goes on at its
        // own pace.
        StartRoutine(DOSpawnCurrency(nullptr, nullptr));
    }
}

void RewardAnimator::StartAnim(std::function<void()> _onStart, std::function<void()> _onComplete) {
    _finishLabel = true;
    StartRoutine(DOSpawnCurrency(std::move(_onStart), std::move(_onComplete)));
}

eng::Routine RewardAnimator::DOUpdateCurrencyText() {
    // A reward started during the wait shows the level's amount at once.
    for (float waited = 0; waited < Delay(m_CurrencyUpdateDelay) && !_finishLabel; waited += eng::Time::deltaTime())
        co_await eng::WaitForNextFrame();
    // Progress of the count: 1 is the full amount and 1.1 the end. If the flag is set at 0.3, t
    // becomes 1, the full amount is shown for a frame, t becomes 1.1, and the next pass clears the
    // count and ends.
    float t = 0;
    for (;;) {
        if (_finishLabel && t < 1.0f) t = 1.0f;
        // Read anew each frame, so coins added during the count are included. With 250 coins, t =
        // 0.5 shows 125.
        const int64_t g = Vantorix::Data::Wallet::LevelCoins();
        if (t >= 1.1f) {
            // Shown as spent: only a credited level's count is emptied.
            Vantorix::Data::Wallet::ClearLevelCoins();
            co_return;
        }
        const float v = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(g);
        if (auto* text = m_CurrencyAmountText.get()) {
            std::string digits;
            if (m_PrettyValue) {
                digits = Vantorix::Core::Data::PrettyValue::Format(v);
            } else if (const double r = std::floor(static_cast<double>(v) + 0.5); r != 0) {
                digits = std::to_string(static_cast<int64_t>(r));
            }
            text->text("$" + digits);
        }
        t = _finishLabel ? 1.1f : t + eng::Time::deltaTime() * Rate(m_CurrencyUpdateSpeed);
        co_await eng::WaitForNextFrame();
    }
}

eng::Routine RewardAnimator::DOSpawnCurrency(std::function<void()> _onStart, std::function<void()> _onComplete) {
    // Counted before the first wait, so an effect still in its opening delay is already running.
    ++_running;
    co_await eng::WaitForSeconds(Delay(m_BeforeSpawnDelay));
    auto* pool = m_Pool.get();
    const int n = pool ? pool->PoolSize : 0;
    eng::GameObject* spawn = m_SpawnPoint.get();
    std::vector<eng::Ref<eng::GameObject>> coins;
    for (int i = 0; i < n; ++i) {
        eng::GameObject* coin = pool->GetPooledObject();
        if (!coin) {
            Vantorix::Core::Logger::LogError("RewardAnimator", gameObject()->name() + ": the coin pool handed out no coin");
            break;
        }
        // Placed before it is activated, so the coin does not flash up where it was last left.
        if (spawn) coin->transform()->SetPositionAndRotation(spawn->transform()->position(), spawn->transform()->rotation());
        coins.emplace_back(coin);
        coin->SetActive(true);
        // All but the last coin fly in routines of their own, staggered by index: with a delay of
        // 0.1 and three coins they set off at 0, 0.1 and 0.2 seconds. The last is awaited below
        // instead; it starts last, so its arrival marks the end of the flight.
        if (i < n - 1) StartRoutine(DOAnim(coins.back(), Delay(m_PerCurrencyDelay) * static_cast<float>(i)));
        if (i == 0 && _onStart) _onStart();
    }
    if (static_cast<int>(coins.size()) == n && n > 0) co_await DOAnim(coins.back(), Delay(m_PerCurrencyDelay) * static_cast<float>(n - 1));
    else if (_onStart && coins.empty()) _onStart(); // nothing to fly: the count-up still runs
    // Coins that arrived early stay active until this point. They are held as Refs because one may
    // be gone by now.
    for (auto& c : coins)
        if (eng::GameObject* go = c.get()) go->SetActive(false);
    // Lowered before the callback, so _onComplete no longer sees this effect as running.
    --_running;
    if (_onComplete) _onComplete();
}

eng::Routine RewardAnimator::DOAnim(eng::Ref<eng::GameObject> _obj, float _delay) {
    co_await DOMoveToRadius(_obj, _delay);
    // The stagger was already spent in the first leg, so the second follows without a wait.
    co_await DOMoveToTarget(_obj, 0);
}

eng::Routine RewardAnimator::DOMoveToRadius(eng::Ref<eng::GameObject> _obj, float _delay) {
    if (_delay > 0) co_await eng::WaitForSeconds(_delay);
    if (auto* f = m_SpawnFeedbacks.get()) f->PlayFeedbacks();
    const glm::vec2 p = eng::Random::InsideUnitCircle();
    eng::GameObject* spawn = m_SpawnPoint.get();
    const glm::vec3 start = spawn ? spawn->transform()->position() : glm::vec3(0);
    // A random point within m_SpawnRadius of the spawn point, at the same depth.
    const glm::vec3 target = start + glm::vec3(p.x * m_SpawnRadius, p.y * m_SpawnRadius, 0);
    const float spin = static_cast<float>(eng::Random::Range(0, 360));
    eng::GameObject* coin = _obj.get();
    if (!coin) co_return;
    const glm::vec3 r0 = coin->transform()->eulerAngles();
    for (float t = 0; t < 1;) {
        // Looked up again after every wait, as the coin may have gone in the meantime.
        coin = _obj.get();
        if (!coin) co_return;
        const float s = std::clamp(t, 0.0f, 1.0f);
        coin->transform()->position(start + (target - start) * s);
        // The x and y tilt fades to zero while z turns towards spin: halfway, a tilt of 40 is 20,
        // and a z going from 0 to 270 is 135.
        coin->transform()->localEulerAngles({r0.x * (1 - s), r0.y * (1 - s), r0.z + (spin - r0.z) * s});
        t += eng::Time::deltaTime() * Rate(m_MoveRadiusSpeed);
        co_await eng::WaitForNextFrame();
    }
}

eng::Routine RewardAnimator::DOMoveToTarget(eng::Ref<eng::GameObject> _obj, float _delay) {
    if (_delay > 0) co_await eng::WaitForSeconds(_delay);
    eng::GameObject* coin = _obj.get();
    if (!coin) co_return;
    eng::GameObject* target = m_TargetPoint.get();
    const float spin = target ? target->transform()->eulerAngles().z : 0.0f;
    // Taken from where the scatter left the coin, so the second leg begins without a jump.
    const glm::vec3 start = coin->transform()->position();
    const glm::vec3 r0 = coin->transform()->eulerAngles();
    for (float t = 0; t < 1;) {
        coin = _obj.get();
        if (!coin) co_return;
        // Read every frame, so a moving target is followed; its angle was read only once, above.
        // Without a target the coin stays at its start and only turns and scales.
        target = m_TargetPoint.get();
        const glm::vec3 end = target ? target->transform()->position() : start;
        const float s = std::clamp(t, 0.0f, 1.0f);
        coin->transform()->position(start + (end - start) * s);
        coin->transform()->localEulerAngles({r0.x * (1 - s), r0.y * (1 - s), r0.z + (spin - r0.z) * s});
        coin->transform()->localScale(glm::vec3(1.0f) * m_ScaleCurve.Evaluate(t));
        t += eng::Time::deltaTime() * Rate(m_MoveTargetSpeed);
        co_await eng::WaitForNextFrame();
    }
    // Plays once for each coin that arrives; one lost on the way has already left the routine.
    if (auto* f = m_ReachTargetFeedback.get()) f->PlayFeedbacks();
}

} // namespace Vantorix::Plugins::RewardAnimator
