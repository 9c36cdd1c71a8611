/*
 * Runs a reward meter from set-up to a single payout callback. Setup shows the base reward, hooks
 * the trigger handler and starts a routine that swings the indicator; each zone entered then picks
 * the multiplier and refreshes the bonus text. Either button stops the swing, and the first press
 * after a set-up raises its callback while _rewardRaised holds back the rest. The trigger and
 * delay callbacks keep a Ref to the meter and test it, as they may run after it is gone.
 */
#include "ui/ChanceMeter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Utilities.h"
#include "data/LocalVariables.h"
#include "data/RemoteVariables.h"
#include "data/Wallet.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "ui/UIButtonBinding.h"

namespace Vantorix::UI {

ENG_REGISTER_TYPE(ChanceMeter, "ChanceMeter", "Vantorix.UI.ChanceMeter");
// Runs during static initialisation; the second name is added only if the first Add returned true.
[[maybe_unused]] static const bool kHandlers =
    Vantorix::Core::UI::UIHandlers::Add("OnBtnClickRewardClaim", &ChanceMeter::OnBtnClickRewardClaim) &&
    Vantorix::Core::UI::UIHandlers::Add("OnBtnClickRewardCollect", &ChanceMeter::OnBtnClickRewardCollect);

using Vantorix::Data::ProductionType;

namespace {
Vantorix::Data::Remote::Parameters* Params() {
    auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
    return rv ? &rv->m_Parameters : nullptr;
}
ProductionType Production() {
    auto* lv = Vantorix::Data::LocalVariables::Instance();
    return lv ? lv->m_ProductionType : ProductionType::Prototype;
}
} // namespace

float ChanceMeter::m_IndicatorSpeed() const { return Params() ? Params()->m_ChanceMeterIndicatorSpeed : 0.5f; }
// Writes into the shared tuning record, not into this meter. Without a record the value is dropped
// and the getter keeps answering 0.5.
void ChanceMeter::m_IndicatorSpeed(float value) {
    if (auto* p = Params()) p->m_ChanceMeterIndicatorSpeed = value;
}
float ChanceMeter::m_BtnCollectShowDelay() const { return Params() ? Params()->m_BtnCollectShowDelay : 3.0f; }
void ChanceMeter::m_BtnCollectShowDelay(float value) {
    if (auto* p = Params()) p->m_BtnCollectShowDelay = value;
}

std::string ChanceMeter::RewardString(int64_t _reward) const {
    return "+" + (m_PrettyValue ? Vantorix::Core::Utilities::Utilities::GetPrettyValue(_reward) : std::to_string(_reward));
}

// The handler is hooked again by the next Setup, not by enabling the meter; clearing the flag is
// what allows that.
void ChanceMeter::OnDisable() {
    if (_zoneHandlerRegistered)
        if (auto* e = m_SelectorCollisionEmitter.get()) e->onTriggerEnter2D = nullptr;
    _zoneHandlerRegistered = false;
}

void ChanceMeter::Setup(int64_t _reward) {
    ++_setupCount;
    _rewardRaised = false;
    // The prototype stage, also assumed when there is no LocalVariables instance, hides the
    // container only; the rest of the set-up still runs.
    if (auto* c = m_Container.get()) c->SetActive(Production() != ProductionType::Prototype);
    // One registration however many levels set the meter up: a second one would run the change
    // handler (and its feedback) twice for every zone.
    if (auto* e = m_SelectorCollisionEmitter.get(); e && !_zoneHandlerRegistered) {
        const eng::Ref<ChanceMeter> self(this);
        e->onTriggerEnter2D = [self](eng::Collider2D& c, eng::GameObject* o) {
            if (ChanceMeter* m = self.get()) m->OnMultiplierChanged(c, o);
        };
        _zoneHandlerRegistered = true;
    }
    if (auto* b = m_BtnCollect.get()) b->gameObject()->SetActive(false);
    if (auto* t = m_RewardText.get()) t->text(RewardString(_reward));
    StartMeter(_reward);
    // Only the delay of this set-up shows the button: a call left from an earlier level does not.
    const eng::Ref<ChanceMeter> self(this);
    const int setup = _setupCount;
    Vantorix::Core::Utilities::Utilities::DelayedCall(m_BtnCollectShowDelay(), [self, setup] {
        ChanceMeter* m = self.get();
        if (!m || m->_setupCount != setup) return;
        if (auto* b = m->m_BtnCollect.get()) b->gameObject()->SetActive(true);
    });
}

void ChanceMeter::StartMeter(int64_t _reward) {
    m_BaseReward = _reward;
    m_IsWorking = true;
    // Two routines at once would both step _t and double the speed of the swing.
    if (_indicatorRoutine) StopRoutine(_indicatorRoutine);
    _indicatorRoutine = StartRoutine(DoIndicator());
}

void ChanceMeter::StopMeter() { m_IsWorking = false; }

eng::Routine ChanceMeter::DoIndicator() {
    _t = 0;
    _forward = true;
    for (;;) {
        // Tested once a frame, so after StopMeter the indicator stays where it is and the routine
        // ends when it next resumes.
        if (!m_IsWorking) co_return;
        // _t may overshoot an end by part of a step: from 0.98 a step of 0.05 gives 1.03, and the
        // next pass turns round and goes back to 0.98. The clamp below keeps the indicator on the
        // line meanwhile, while the curve gets the raw _t.
        if (_t >= 1) _forward = false;
        else if (_t <= 0) _forward = true;
        eng::Transform* ind = m_Indicator.get();
        eng::Transform* a = m_StartPos.get();
        eng::Transform* b = m_EndPos.get();
        if (ind && a && b) {
            const glm::vec3 start = a->position(), end = b->position();
            glm::vec3 p = start + (end - start) * std::clamp(_t, 0.0f, 1.0f);
            p.y += m_IndicatorCurve.Evaluate(_t);
            ind->position(p);
        }
        // The speed counts one-way passes per second: at 0.5 the indicator needs two seconds from
        // start to end.
        float step = eng::Time::deltaTime() * m_IndicatorSpeed();
        if (!std::isfinite(step)) step = 0; // a broken tuning value holds the indicator still
        _t += _forward ? step : -step;
        co_await eng::WaitForNextFrame();
    }
}

void ChanceMeter::Select(const Multiplier& _zone) {
    m_SelectedMultiplyValue = _zone.m_Value;
    if (auto* t = m_RewardMultiplierText.get()) t->text(std::to_string(m_SelectedMultiplyValue));
    if (auto* t = m_BonusRewardText.get()) t->text(RewardString(BonusReward()));
}

void ChanceMeter::OnMultiplierChanged(eng::Collider2D& _collider, eng::GameObject*) {
    for (const Multiplier& m : m_Multipliers) {
        // Zones are told apart by collider identity; a collider that is not in the list changes
        // nothing and plays no feedback.
        if (m.m_Collider.get() != &_collider) continue;
        Select(m);
        if (auto* f = m_OnChangeValueFeedback.get()) f->PlayFeedbacks();
        return;
    }
}

// When the selector touches two zones, the earlier one in m_Multipliers wins. On null the claim
// keeps the multiplier selected last. The pointer leads into m_Multipliers, so it must not be held
// across a change of that list.
const ChanceMeter::Multiplier* ChanceMeter::ZoneUnderIndicator() const {
    const auto* emitter = m_SelectorCollisionEmitter.get();
    const auto* selector = emitter ? emitter->gameObject()->GetComponent<eng::Collider2D>() : nullptr;
    if (!selector) return nullptr;
    for (const Multiplier& m : m_Multipliers)
        if (const eng::Collider2D* zone = m.m_Collider.get(); zone && zone->isActiveAndEnabled() && selector->Overlaps(*zone)) return &m;
    return nullptr;
}

int64_t ChanceMeter::BonusReward() const { return Vantorix::Data::Wallet::Multiply(m_BaseReward, m_SelectedMultiplyValue); }

void ChanceMeter::OnBtnClickRewardClaim() {
    StopMeter();
    if (_rewardRaised) return;
    // The zone the indicator stands in now, even when the trigger check has not seen it enter
    // yet: the player is paid what the meter shows under the indicator.
    if (const Multiplier* zone = ZoneUnderIndicator()) Select(*zone);
    // Set before the callback runs, so a press raised from inside it pays nothing more, and a
    // Setup called from it can clear the flag for the next round.
    _rewardRaised = true;
    if (onRewardClaimed) onRewardClaimed(BonusReward());
}

void ChanceMeter::OnBtnClickRewardCollect() {
    StopMeter();
    if (_rewardRaised) return;
    _rewardRaised = true;
    // The multiplier plays no part here: with a base of 100 and zone 3, a claim raises 300 and a
    // collect 100.
    if (onRewardCollected) onRewardCollected(m_BaseReward);
}

} // namespace Vantorix::UI
