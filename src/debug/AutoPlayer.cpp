#include "debug/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "combat/EnemyHealth.h"
#include "combat/Projectile.h"
#include "debug/GateChooser.h"
#include "platform/physics/Collider.h"
#include "platform/base/Application.h"
#include "platform/input/InputModule.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "runner/DynamicGateBase.h"
#include "runner/RunnerPlayer.h"
#include "runner_kit/HorizontalMovementSystem.h"
#include "runner_kit/Runner.h"
#include "ui/Screen.h"
#include "ui/TapToPlayScreen.h"
#include "ui/UIButtonBinding.h"
#include "ui/WaitPlayerActScreen.h"
#include "ui/ChanceMeter.h"
#include "ui/CompletedScreen.h"
#include "upgrades/IncrementalManager.h"
#include "upgrades/PropertyBtn.h"

namespace Vantorix::Debug {

using Vantorix::RunnerGenerator::Runner;

namespace {
template <class S>
bool IsShownScreen(eng::Component* c) {
    auto* s = dynamic_cast<S*>(c);
    return s && s->isActiveAndEnabled() && s->state() == Vantorix::Core::UI::ScreenState::Shown;
}

glm::vec2 ScreenCentre(eng::GameObject* go) {
    if (auto* rt = dynamic_cast<eng::RectTransform*>(go->transform())) {
        const auto corners = rt->GetWorldCorners();
        return glm::vec2((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    }
    return glm::vec2(eng::Application::screenWidth() * 0.5f, eng::Application::screenHeight() * 0.5f);
}
} // namespace

AutoPlayer::AutoPlayer() { eng::InputModule::Get(); }

void AutoPlayer::AfterFrame() {
    eng::InputModule* input = eng::InputModule::Get();
    if (!input) return;
    if (m_TapUpFrames > 0 && --m_TapUpFrames == 0) {
        input->PushFingerUp(kFinger, m_FingerPos);
        m_FingerDown = false;
        return;
    }
    if (m_TapUpFrames > 0) return;
    // The reward screen first: a level may be won while the runner is still on its way.
    if (PlayChanceMeter()) return;
    Runner* runner = Runner::Instance();
    if (runner && runner->GetState() == GameState::Runner) {
        Steer();
        return;
    }
    if (m_FingerDown) LiftFinger();
    if (BuyUpgrade()) return;
    TapPlayButtons();
}

bool AutoPlayer::TapButton(eng::Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->interactable()) return false;
    // Press where the button is drawn and lift a frame later, as a tap.
    m_FingerPos = ScreenCentre(button->gameObject());
    eng::InputModule::Get()->PushFingerDown(kFinger, m_FingerPos);
    m_FingerDown = true;
    m_TapUpFrames = 2;
    m_NextTapTime = eng::Time::unscaledTime() + 0.5;
    ++m_Taps;
    return true;
}

namespace {
// A zone's stretch of the swing (0 start .. 1 end) where the selector lies fully inside it.
bool ZoneSpan(const Vantorix::UI::ChanceMeter& meter, const eng::Collider2D& zone, float& from, float& to) {
    const eng::Transform* a = meter.m_StartPos.get();
    const eng::Transform* b = meter.m_EndPos.get();
    const auto* emitter = meter.m_SelectorCollisionEmitter.get();
    const auto* selector = emitter ? emitter->gameObject()->GetComponent<eng::Collider2D>() : nullptr;
    if (!a || !b || !selector) return false;
    const float x0 = a->position().x, x1 = b->position().x;
    if (std::abs(x1 - x0) < 1e-3f) return false;
    const float c = zone.canvasPosition().x;
    const float half = zone.canvasSize().x * 0.5f - selector->canvasSize().x * 0.5f;
    if (half <= 0) return false;
    from = (c - half - x0) / (x1 - x0);
    to = (c + half - x0) / (x1 - x0);
    if (from > to) std::swap(from, to);
    return true;
}
} // namespace

// The meter pays what stands under the indicator when the claim button is let go. The bot rests
// its finger on the button and lets go while the indicator is well inside the best zone it can
// catch: one whose stretch of the swing is wider than two frames of movement. When none is,
// it waits for the collect button.
bool AutoPlayer::PlayChanceMeter() {
    auto* screen = Vantorix::UI::CompletedScreen::Instance();
    if (!screen || !IsShownScreen<Vantorix::UI::CompletedScreen>(screen)) {
        m_HoldingClaim = false;
        return false;
    }
    Vantorix::UI::ChanceMeter* meter = screen->m_ChanceMeter.get();
    if (!meter || !meter->isActiveAndEnabled() || meter->rewardRaised()) {
        if (m_HoldingClaim) LiftFinger();
        m_HoldingClaim = false;
        // The plain sequence ends on a next button.
        if (eng::Time::unscaledTime() >= m_NextTapTime)
            for (auto* binding : eng::FindObjectsOfType<Vantorix::Core::UI::UIButtonBinding>())
                if (binding->m_Handler == "OnClickNextBtn" && binding->m_Target.get() == screen && TapButton(binding->m_Button.get()))
                    return true;
        return m_FingerDown;
    }
    if (!meter->m_IsWorking) return false;
    const float step = std::abs(meter->m_IndicatorSpeed()) * static_cast<float>(eng::Time::deltaTime());
    const eng::Collider2D* best = nullptr;
    int bestValue = 0;
    float from = 0, to = 0;
    for (const auto& m : meter->m_Multipliers) {
        const eng::Collider2D* zone = m.m_Collider.get();
        float f, t;
        if (!zone || !ZoneSpan(*meter, *zone, f, t) || t - f <= 2 * step) continue;
        if (m.m_Value > bestValue) {
            best = zone;
            bestValue = m.m_Value;
            from = f;
            to = t;
        }
    }
    eng::Button* claim = meter->m_BtnClaim.get();
    if (!best || !claim || !claim->isActiveAndEnabled()) {
        // Nothing to catch: collect once the button shows.
        if (eng::Time::unscaledTime() >= m_NextTapTime)
            if (auto* collect = meter->m_BtnCollect.get()) TapButton(collect);
        return true;
    }
    if (!m_HoldingClaim) {
        if (m_FingerDown) {
            LiftFinger();  // still steering: a fresh press on the button next frame
            return true;
        }
        if (eng::Time::unscaledTime() < m_NextTapTime) return true;
        m_FingerPos = ScreenCentre(claim->gameObject());
        eng::InputModule::Get()->PushFingerDown(kFinger, m_FingerPos);
        m_FingerDown = true;
        m_HoldingClaim = true;
        ++m_Taps;
        return true;
    }
    const float t = std::clamp(meter->sweep(), 0.0f, 1.0f);
    const float margin = std::min(step, (to - from) * 0.25f);
    if (t > from + margin && t < to - margin) {
        LiftFinger();  // the click lands before the indicator moves again
        m_HoldingClaim = false;
        m_NextTapTime = eng::Time::unscaledTime() + 0.5;
    }
    return true;
}

// Upgrade strategy: on each visit to the wait screen buy up to three levels, one tap at a time,
// always the cheapest the wallet affords; on equal prices the order of the buttons decides
// (fire rate, range, year, income). Fire rate and range make the runner's shots count, and
// cheap levels first spread the coins over all four.
bool AutoPlayer::BuyUpgrade() {
    auto* wait = Vantorix::UI::WaitPlayerActScreen::Instance();
    const bool shown = wait && IsShownScreen<Vantorix::UI::WaitPlayerActScreen>(wait);
    if (!shown) {
        m_OnWaitScreen = false;
        return false;
    }
    if (!m_OnWaitScreen) {
        m_OnWaitScreen = true;
        m_UpgradesThisVisit = 0;
        m_NextTapTime = std::max(m_NextTapTime, eng::Time::unscaledTime() + 0.3);  // let the buttons refresh first
    }
    if (m_UpgradesThisVisit >= 3 || eng::Time::unscaledTime() < m_NextTapTime) return m_UpgradesThisVisit < 3;
    auto* manager = Vantorix::IncrementalIdle::IncrementalManager::Instance();
    if (!manager) return false;
    Vantorix::UI::PropertyBtn* pick = nullptr;
    int64_t pickCost = 0;
    for (auto* btn : eng::FindObjectsOfType<Vantorix::UI::PropertyBtn>()) {
        if (!btn->isActiveAndEnabled() || btn->shownState() != btn->m_ValidState.get()) continue;
        auto* property = manager->GetProperty(btn->m_PropertyId);
        const auto* next = property ? property->GetNextValue() : nullptr;
        eng::Button* b = btn->m_Btn.get();
        if (!next || !b || !b->interactable()) continue;
        if (!pick || next->m_Cost < pickCost) {
            pick = btn;
            pickCost = next->m_Cost;
        }
    }
    if (!pick) {
        m_UpgradesThisVisit = 3;  // nothing affordable: on to the play button
        return false;
    }
    if (!TapButton(pick->m_Btn.get())) return false;
    ++m_UpgradesThisVisit;
    return true;
}

void AutoPlayer::LiftFinger() {
    if (!m_FingerDown) return;
    eng::InputModule::Get()->PushFingerUp(kFinger, m_FingerPos);
    m_FingerDown = false;
}

void AutoPlayer::TapPlayButtons() {
    if (eng::Time::unscaledTime() < m_NextTapTime) return;
    for (auto* binding : eng::FindObjectsOfType<Vantorix::Core::UI::UIButtonBinding>()) {
        if (binding->m_Handler != "OnClickPlayBtn") continue;
        eng::Component* target = binding->m_Target.get();
        if (!IsShownScreen<Vantorix::UI::TapToPlayScreen>(target) && !IsShownScreen<Vantorix::UI::WaitPlayerActScreen>(target)) continue;
        if (TapButton(binding->m_Button.get())) return;
    }
}

namespace {
// What lies across the runner's way: a sideways span it must keep out of, this far ahead.
struct Hazard {
    float ahead = 0;
    float lateral = 0;
    float halfWidth = 0;
};
constexpr float kRunnerHalfWidth = 0.45f;
constexpr float kMargin = 0.2f;

// Shots the runner lands in one second in its own lane: its throw pauses 1 / rate² seconds.
float ShotsPerSecond(const RunnerPlayer* rp) {
    const float rate = rp ? std::max(rp->m_FireRate, 0.0f) : 1.0f;
    return rate * rate * static_cast<float>(rp ? std::max(rp->m_NumberOfBullets, 1) : 1);
}
} // namespace

// Plain obstacles, barriers about to be run into and enemies that will still stand when the
// runner gets there are kept out of; an enemy that falls in time and stands alone ahead is
// aimed at for its coins. The bot sees only what stands on the track.
float AutoPlayer::AvoidHazards(const glm::vec3& origin, const glm::vec3& forward, const glm::vec3& right, float gateAhead,
                               float targetX) {
    Runner* runner = Runner::Instance();
    auto* hms = runner->m_MovementSystem.get();
    auto* rp = Runner::Get<RunnerPlayer>(runner->m_RunnerPlayer);
    const float speed = std::max(hms->m_MoveSpeed(), 0.5f);
    const float range = rp ? rp->m_Range : 10.0f;
    const float damage = rp && rp->m_Projectile ? std::max(rp->m_Projectile->_damage, 0.01f) : 1.0f;
    std::vector<Hazard> hazards;
    float enemyAhead = -1, enemyX = 0;
    for (auto* box : eng::FindObjectsOfType<eng::BoxCollider>()) {
        if (!box->enabled() || !box->isTrigger()) continue;
        const std::string& tag = box->tag();
        const bool obstacle = tag == "RunnerObstacle", barrier = tag == "GateObstacle", enemy = tag == "Enemy";
        if (!obstacle && !barrier && !enemy) continue;
        const glm::vec3 d = box->worldCenter() - origin;
        Hazard h{glm::dot(d, forward), glm::dot(d, right), 0};
        const float depth = box->size().z * 0.5f * box->transform()->lossyScale().z;
        if (h.ahead + depth < -kRunnerHalfWidth || h.ahead > 16.0f) continue;
        h.halfWidth = box->size().x * 0.5f * box->transform()->lossyScale().x + kRunnerHalfWidth + kMargin;
        if (barrier && h.ahead > 3.5f) continue;  // still being shot at
        if (enemy) {
            auto* health = box->gameObject()->GetComponent<EnemyHealth>();
            const float window = std::max(std::min(h.ahead, range) - 1.5f, 0.0f) / speed;
            const float needed = health ? std::ceil(std::max(health->_currentHealth, 0.0f) / damage) : 1e9f;
            if (window * ShotsPerSecond(rp) >= needed * 1.5f) {
                if (enemyAhead < 0 || h.ahead < enemyAhead) {
                    enemyAhead = h.ahead;
                    enemyX = h.lateral;
                }
                continue;
            }
        }
        if (h.ahead > 7.0f) continue;
        hazards.push_back(h);
    }
    if (enemyAhead >= 0 && (gateAhead < 0 || enemyAhead < gateAhead)) targetX = enemyX;
    auto blocked = [&](float x) {
        for (const Hazard& h : hazards)
            if (std::abs(x - h.lateral) < h.halfWidth) return true;
        return false;
    };
    if (!blocked(targetX)) return targetX;
    const glm::vec2 limits = hms->m_HorizontalLimits;
    float best = targetX, bestCost = 1e9f;
    for (float x = limits.x; x <= limits.y + 1e-4f; x += 0.1f) {
        if (blocked(x)) continue;
        const float cost = std::abs(x - targetX) + 0.5f * std::abs(x - hms->HorizontalPos);
        if (cost < bestCost) {
            bestCost = cost;
            best = x;
        }
    }
    return best;
}

void AutoPlayer::Steer() {
    Runner* runner = Runner::Instance();
    auto* hms = runner->m_MovementSystem.get();
    if (!hms) return;
    const glm::vec3 origin = runner->transform()->position();
    const glm::quat rot = runner->transform()->rotation();
    const glm::vec3 forward = rot * glm::vec3(0, 0, 1);
    const glm::vec3 right = rot * glm::vec3(1, 0, 0);

    // What the player sees of the gates ahead.
    std::vector<GateView> views;
    std::vector<DynamicGateBase*> gates;
    std::vector<DynamicGateBase*> rowHeads;
    for (auto* g : eng::FindObjectsOfType<DynamicGateBase>()) {
        if (g->_isTriggered || !g->gameObject()->activeInHierarchy()) continue;
        GateView v;
        v.type = eng::EnumName(g->GetGateType());
        v.value = g->GetGateType() == EGateType::AdditionalBullet ? static_cast<float>(g->GetBulletCount()) : g->GetValue();
        v.step = g->GetGateType() == EGateType::AdditionalBullet ? 0.0f : g->_addValue;
        const glm::vec3 d = g->transform()->position() - origin;
        v.ahead = glm::dot(d, forward);
        v.lateral = glm::dot(d, right);
        // A row is a gate and its related gates; name it by its first member seen.
        int row = -1;
        for (size_t i = 0; i < rowHeads.size() && row < 0; ++i) {
            if (rowHeads[i] == g) row = static_cast<int>(i);
            for (auto& r : rowHeads[i]->m_RelatedGates)
                if (r.get() == g) row = static_cast<int>(i);
        }
        if (row < 0) {
            row = static_cast<int>(rowHeads.size());
            rowHeads.push_back(g);
        }
        v.row = row;
        views.push_back(v);
        gates.push_back(g);
    }
    float shots = 1.5f;
    if (auto* rp = Runner::Get<RunnerPlayer>(runner->m_RunnerPlayer))
        if (rp->m_FireRate > 0) shots = rp->m_FireRate;
    int current = -1;
    for (size_t i = 0; i < gates.size(); ++i)
        if (gates[i] == m_Target.get()) current = static_cast<int>(i);
    const float speed = hms->m_MoveSpeed();
    const int pick = GateChooser::Choose(views, speed, shots, current);
    float targetX = 0.0f;
    if (pick >= 0) {
        m_Target = eng::Ref<eng::Component>(gates[static_cast<size_t>(pick)]);
        targetX = views[static_cast<size_t>(pick)].lateral;
    } else {
        m_Target.reset();
    }
    targetX = AvoidHazards(origin, forward, right, pick >= 0 ? views[static_cast<size_t>(pick)].ahead : -1.0f, targetX);
    targetX = std::clamp(targetX, hms->m_HorizontalLimits.x, hms->m_HorizontalLimits.y);

    eng::InputModule* input = eng::InputModule::Get();
    const float w = static_cast<float>(eng::Application::screenWidth());
    const float h = static_cast<float>(eng::Application::screenHeight());
    if (!m_FingerDown) {
        m_FingerPos = glm::vec2(w * 0.5f, h * 0.25f);
        input->PushFingerDown(kFinger, m_FingerPos);
        m_FingerDown = true;
        return;
    }
    const float perPixel = hms->m_HorizontalMoveSpeed() * 0.01f;
    if (perPixel <= 0.0f) return;
    const float error = targetX - hms->HorizontalPos;
    if (std::abs(error) < 0.02f) return;
    const float px = std::clamp(error / perPixel, -40.0f, 40.0f);
    const float nx = m_FingerPos.x + px;
    if (nx < 20.0f || nx > w - 20.0f) {
        // Out of room at the screen's edge: lift and grab again in the middle.
        LiftFinger();
        return;
    }
    m_FingerPos.x = nx;
    input->PushFingerMove(kFinger, m_FingerPos);
}

} // namespace Vantorix::Debug
