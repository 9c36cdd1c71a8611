#include "bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "bot/GateChooser.h"
#include "combat/EnemyHealth.h"
#include "combat/Projectile.h"
#include "flow/PauseManager.h"
#include "merge/Cell.h"
#include "merge/ItemController.h"
#include "merge/ItemManager.h"
#include "merge/MergeableItem.h"
#include "merge/SimulationAreaController.h"
#include "merge/SimulationExitPlayer.h"
#include "merge/Slot.h"
#include "platform/base/Application.h"
#include "platform/input/InputModule.h"
#include "platform/input/Touch.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Find.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "runner/DynamicGateBase.h"
#include "runner/RunnerPlayer.h"
#include "runner_kit/HorizontalMovementSystem.h"
#include "runner_kit/Runner.h"
#include "ui/ChanceMeter.h"
#include "ui/CompletedScreen.h"
#include "ui/GameScreen.h"
#include "ui/PropertyBtn.h"
#include "ui/Screen.h"
#include "ui/TapToPlayScreen.h"
#include "ui/UIButtonBinding.h"
#include "ui/WaitPlayerActScreen.h"
#include "upgrades/IncrementalManager.h"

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

bool ParseBotStyle(const std::string& name, BotStyle& out) {
    static const std::pair<const char*, BotStyle> kNames[] = {
        {"claim", BotStyle::Claim}, {"collect", BotStyle::Collect}, {"clumsy", BotStyle::Clumsy}};
    for (const auto& [n, s] : kNames)
        if (name == n) {
            out = s;
            return true;
        }
    return false;
}

const char* BotStyleNames() { return "claim, collect or clumsy"; }

AutoPlayer::AutoPlayer(uint64_t seed, BotStyle style) : m_Rng(seed), m_Style(style) { eng::InputModule::Get(); }

double AutoPlayer::Chance() {
    // splitmix64: every seed, 0 included, gives a well-mixed sequence.
    uint64_t z = (m_Rng += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
}

void AutoPlayer::AfterFrame() {
    eng::InputModule* input = eng::InputModule::Get();
    if (!input) return;
    if (m_TapUpFrames > 0 && --m_TapUpFrames == 0) {
        input->PushFingerUp(kFinger, m_FingerPos);
        m_FingerDown = false;
        return;
    }
    if (m_TapUpFrames > 0) return;
    // Paused (the window lost focus, say): a player taps RESUME and plays on.
    if (auto* pause = Vantorix::Managers::PauseManager::Instance(); pause && pause->IsPausedByPlayer()) {
        if (m_FingerDown) {
            LiftFinger();
            return;
        }
        if (eng::Time::unscaledTime() >= m_NextTapTime)
            for (auto* binding : eng::FindObjectsOfType<Vantorix::Core::UI::UIButtonBinding>())
                if (binding->m_Handler == "OnClickResumeBtn" && TapButton(binding->m_Button.get())) {
                    m_NextTapTime = eng::Time::unscaledTime() + 0.5;
                    break;
                }
        return;
    }
    // The reward screen first: a level may be won while the runner is still on its way.
    if (PlayChanceMeter()) return;
    Runner* runner = Runner::Instance();
    const int state = runner ? static_cast<int>(runner->GetState()) : -1;
    if (state != m_LastState) {
        m_LastState = state;
        m_StateSince = eng::Time::unscaledTime();
        m_Drag = Drag{};
        m_FailedDrags = 0;
        m_MergesLeft = -1;
        m_Seen.clear();
        m_SeenTime = -1;
        m_Aiming = false;
        if (m_FingerDown) LiftFinger();
        return;
    }
    if (runner && (runner->GetState() == GameState::Runner || runner->GetState() == GameState::SimulationExit ||
                   runner->GetState() == GameState::BuggyLevel)) {
        Steer();
        return;
    }
    if (runner && runner->GetState() == GameState::Simulation) {
        PlayMerge();
        return;
    }
    if (m_FingerDown) LiftFinger();
    if (BuyUpgrade()) return;
    TapPlayButtons();
}

bool AutoPlayer::TapButton(eng::Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->interactable()) return false;
    // Press where the button is drawn.
    Tap(ScreenCentre(button->gameObject()));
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
// its finger on the button and lets go while the indicator is well inside the zone it aims for,
// mostly the best it can catch: one whose stretch of the swing is wider than two frames of movement. When none is,
// it waits for the collect button.
bool AutoPlayer::PlayChanceMeter() {
    auto* screen = Vantorix::UI::CompletedScreen::Instance();
    if (!screen || !IsShownScreen<Vantorix::UI::CompletedScreen>(screen)) {
        m_HoldingClaim = false;
        m_ZoneRank = -1;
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
    if (m_Style == BotStyle::Collect) {
        // The plain amount: no claim, however good the zone under the indicator.
        if (m_FingerDown) {
            LiftFinger();
            return true;
        }
        if (eng::Time::unscaledTime() >= m_NextTapTime)
            if (auto* collect = meter->m_BtnCollect.get()) TapButton(collect);
        return true;
    }
    const float step = std::abs(meter->m_IndicatorSpeed()) * static_cast<float>(eng::Time::deltaTime());
    struct Catchable {
        const eng::Collider2D* zone;
        int value;
        float from, to;
    };
    std::vector<Catchable> zones;
    for (const auto& m : meter->m_Multipliers) {
        const eng::Collider2D* zone = m.m_Collider.get();
        float f, t;
        if (!zone || !ZoneSpan(*meter, *zone, f, t) || t - f <= 2 * step || m.m_Value <= 0) continue;
        zones.push_back({zone, m.m_Value, f, t});
    }
    // Best value first; equal values keep the meter's order.
    std::stable_sort(zones.begin(), zones.end(), [](const Catchable& a, const Catchable& b) { return a.value > b.value; });
    // Mostly the best zone; now and then, as a person would, one of the others.
    if (m_ZoneRank < 0) m_ZoneRank = Chance() < 0.7 ? 0 : static_cast<int>(Chance() * 4.0);
    const Catchable* aim = zones.empty() ? nullptr : &zones[std::min<size_t>(static_cast<size_t>(m_ZoneRank), zones.size() - 1)];
    const eng::Collider2D* best = aim ? aim->zone : nullptr;
    const float from = aim ? aim->from : 0, to = aim ? aim->to : 0;
    eng::Button* claim = meter->m_BtnClaim.get();
    if (!best || !claim || !claim->isActiveAndEnabled()) {
        // Nothing to catch: collect once the button shows.
        if (eng::Time::unscaledTime() >= m_NextTapTime)
            if (auto* collect = meter->m_BtnCollect.get()) TapButton(collect);
        return true;
    }
    if (!m_HoldingClaim) {
        if (m_FingerDown) {
            LiftFinger(); // still steering: a fresh press on the button next frame
            return true;
        }
        if (eng::Time::unscaledTime() < m_NextTapTime) return true;
        m_FingerPos = ScreenCentre(claim->gameObject());
        eng::InputModule::Get()->PushFingerDown(kFinger, m_FingerPos);
        m_FingerDown = true;
        m_HoldingClaim = true;
        m_ReleaseAt = -1;
        ++m_Taps;
        return true;
    }
    const float t = std::clamp(meter->sweep(), 0.0f, 1.0f);
    const float margin = std::min(step, (to - from) * 0.25f);
    // The clumsy finger sees the moment and comes off a reaction time later, wherever the
    // indicator has got to by then.
    if (Clumsy() && m_ReleaseAt < 0 && t > from + margin && t < to - margin) m_ReleaseAt = eng::Time::unscaledTime() + ReactionTime();
    if (Clumsy() ? m_ReleaseAt >= 0 && eng::Time::unscaledTime() >= m_ReleaseAt : t > from + margin && t < to - margin) {
        LiftFinger(); // the click lands before the indicator moves again
        m_HoldingClaim = false;
        m_NextTapTime = eng::Time::unscaledTime() + 0.5;
    }
    return true;
}

// Upgrade strategy: on each visit to the wait screen buy up to three levels, one tap at a time,
// mostly the cheapest the wallet affords (now and then another it affords); on equal prices the order of the buttons decides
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
        m_NextTapTime = std::max(m_NextTapTime, eng::Time::unscaledTime() + 0.3); // let the buttons refresh first
    }
    if (m_UpgradesThisVisit >= 3 || eng::Time::unscaledTime() < m_NextTapTime) return m_UpgradesThisVisit < 3;
    auto* manager = Vantorix::IncrementalIdle::IncrementalManager::Instance();
    if (!manager) return false;
    Vantorix::UI::PropertyBtn* pick = nullptr;
    int64_t pickCost = 0;
    std::vector<Vantorix::UI::PropertyBtn*> affordable;
    for (auto* btn : eng::FindObjectsOfType<Vantorix::UI::PropertyBtn>()) {
        if (!btn->isActiveAndEnabled() || btn->shownState() != btn->m_ValidState.get()) continue;
        auto* property = manager->GetProperty(btn->m_PropertyId);
        const auto* next = property ? property->GetNextValue() : nullptr;
        eng::Button* b = btn->m_Btn.get();
        if (!next || !b || !b->interactable()) continue;
        affordable.push_back(btn);
        if (!pick || next->m_Cost < pickCost) {
            pick = btn;
            pickCost = next->m_Cost;
        }
    }
    // One purchase in four is whatever catches the eye.
    if (affordable.size() > 1 && Chance() < 0.25)
        pick = affordable[std::min(affordable.size() - 1, static_cast<size_t>(Chance() * static_cast<double>(affordable.size())))];
    if (!pick) {
        m_UpgradesThisVisit = 3; // nothing affordable: on to the play button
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
    TapButton("OnClickPlayBtn", [](eng::Component* target) {
        return IsShownScreen<Vantorix::UI::TapToPlayScreen>(target) || IsShownScreen<Vantorix::UI::WaitPlayerActScreen>(target);
    });
}

bool AutoPlayer::TapButton(const char* handler, bool (*shown)(eng::Component*)) {
    if (eng::Time::unscaledTime() < m_NextTapTime) return false;
    for (auto* binding : eng::FindObjectsOfType<Vantorix::Core::UI::UIButtonBinding>()) {
        if (binding->m_Handler == handler && shown(binding->m_Target.get()) && TapButton(binding->m_Button.get())) return true;
    }
    return false;
}

// Down now, up two frames later.
void AutoPlayer::Tap(const glm::vec2& at) {
    m_FingerPos = at;
    eng::InputModule::Get()->PushFingerDown(kFinger, m_FingerPos);
    m_FingerDown = true;
    m_TapUpFrames = 2;
    m_NextTapTime = eng::Time::unscaledTime() + 0.4 + 0.3 * Chance(); // no two hands tap alike
    if (Clumsy()) m_NextTapTime += 0.3 + 0.6 * Chance();
    ++m_Taps;
}

namespace {
SimulationAreaController* LevelArea() {
    Runner* runner = Runner::Instance();
    for (auto* area : eng::FindObjectsOfType<SimulationAreaController>())
        if (runner && area->gameObject()->scene() == runner->gameObject()->scene()) return area;
    return nullptr;
}

// An item lying still in its cell, as it rests after a glide, a spawn, a merge or a return.
bool Resting(const Cell* cell, const MergeableItem* item) {
    const glm::vec3 rest = cell->transform()->position() + glm::vec3(0, MergeableItem::kCellLift, 0);
    return glm::distance(item->transform()->position(), rest) < 0.15f && std::abs(item->transform()->localScale().x - 1.0f) < 0.05f;
}

int ItemsInCells(const SimulationAreaController& area) {
    int n = 0;
    for (const auto& ref : area.m_CellList)
        if (const Cell* cell = ref.get(); cell && cell->item()) ++n;
    return n;
}

glm::vec2 OnScreen(const glm::vec3& world) { return glm::vec2(eng::WorldToScreenPoint(eng::Touch::MainCameraView(), world)); }

bool GameScreenShown(eng::Component* target) { return IsShownScreen<Vantorix::UI::GameScreen>(target); }
} // namespace

// Waits for the camera to settle over the grid, merges while two equal items lie in it (the
// lowest level first, so merged items can meet their equals), then ends the phase.
void AutoPlayer::PlayMerge() {
    if (m_Drag.active) {
        ContinueDrag();
        return;
    }
    const double now = eng::Time::unscaledTime();
    if (now - m_StateSince < 1.5 || now < m_NextMergeTime) return;
    SimulationAreaController* area = LevelArea();
    if (!area || area->simulationFinished()) return;
    // The clumsy bot gives the grid a few tries, or none, and leaves the rest as it lies.
    if (Clumsy() && m_MergesLeft < 0) m_MergesLeft = Chance() < 0.2 ? 0 : 1 + static_cast<int>(Chance() * 3.0);
    if (m_FailedDrags < 3 && (!Clumsy() || m_MergesLeft > 0) && StartMergeDrag()) return;
    if (TapButton("SimulationEnd", GameScreenShown)) return;
    // No end button yet: the merge hint waits for a touch. Touch the sky above the grid.
    if (now - m_StateSince > 3.0 && now >= m_NextTapTime) {
        const float w = static_cast<float>(eng::Application::screenWidth());
        const float h = static_cast<float>(eng::Application::screenHeight());
        Tap(glm::vec2(w * 0.5f, h * 0.9f));
        m_NextTapTime = now + 1.0;
    }
}

bool AutoPlayer::StartMergeDrag() {
    SimulationAreaController* area = LevelArea();
    if (!area) return false;
    const int maxLevel = ItemManager::MaximumItemLevel();
    const MergeableItem* pick = nullptr;
    const MergeableItem* partner = nullptr;
    for (size_t i = 0; i < area->m_CellList.size(); ++i) {
        const Cell* a = area->m_CellList[i].get();
        const MergeableItem* ia = a ? a->item() : nullptr;
        if (!ia || ia->m_Level >= maxLevel || !Resting(a, ia)) continue;
        for (size_t j = i + 1; j < area->m_CellList.size(); ++j) {
            const Cell* b = area->m_CellList[j].get();
            const MergeableItem* ib = b ? b->item() : nullptr;
            if (!ib || ib->m_MergeableItemType != ia->m_MergeableItemType || ib->m_Level != ia->m_Level || !Resting(b, ib)) continue;
            if (!pick || ia->m_Level < pick->m_Level) {
                pick = ia;
                partner = ib;
            }
            break;
        }
    }
    if (!pick) return false;
    m_Drag.active = true;
    m_Drag.from = pick->transform()->position();
    m_Drag.to = partner->transform()->position();
    m_Drag.aimed = true;
    if (Clumsy()) {
        --m_MergesLeft;
        // About one drag in three goes to the wrong cell: an empty one or another item.
        std::vector<const Cell*> others;
        for (const auto& ref : area->m_CellList)
            if (const Cell* c = ref.get(); c && c->item() != pick && c->item() != partner) others.push_back(c);
        if (!others.empty() && Chance() < 0.35) {
            const Cell* wrong = others[std::min(others.size() - 1, static_cast<size_t>(Chance() * static_cast<double>(others.size())))];
            m_Drag.to = wrong->transform()->position() + glm::vec3(0, MergeableItem::kCellLift, 0);
            m_Drag.aimed = false;
        }
    }
    m_Drag.frame = 0;
    m_Drag.itemsBefore = ItemsInCells(*area);
    m_FingerPos = OnScreen(m_Drag.from);
    eng::InputModule::Get()->PushFingerDown(kFinger, m_FingerPos);
    m_FingerDown = true;
    ++m_Drags;
    return true;
}

// The finger slides onto the partner, rests there while the item catches up, and lifts.
void AutoPlayer::ContinueDrag() {
    constexpr int kSlide = 24, kHold = 36;
    eng::InputModule* input = eng::InputModule::Get();
    ++m_Drag.frame;
    if (m_Drag.frame <= kSlide + kHold) {
        const float t = std::min(1.0f, static_cast<float>(m_Drag.frame) / kSlide);
        m_FingerPos = OnScreen(glm::mix(m_Drag.from, m_Drag.to, t));
        input->PushFingerMove(kFinger, m_FingerPos);
        return;
    }
    if (m_Drag.frame == kSlide + kHold + 1) {
        LiftFinger();
        return;
    }
    // A few frames on, see whether two items became one.
    if (m_Drag.frame < kSlide + kHold + 4) return;
    if (SimulationAreaController* area = LevelArea(); m_Drag.aimed && area && ItemsInCells(*area) >= m_Drag.itemsBefore) ++m_FailedDrags;
    m_Drag = Drag{};
    m_NextMergeTime = eng::Time::unscaledTime() + (Clumsy() ? 0.8 + Chance() : 0.4);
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
namespace {
// The live ones of a gathered list, as the type they were gathered as.
template <class T>
std::vector<T*> Live(const std::vector<eng::Ref<eng::Component>>& refs) {
    std::vector<T*> out;
    out.reserve(refs.size());
    for (const auto& r : refs)
        if (auto* c = static_cast<T*>(r.get()); c && c->gameObject()->activeInHierarchy()) out.push_back(c);
    return out;
}
} // namespace

float AutoPlayer::AvoidHazards(const glm::vec3& origin, const glm::vec3& forward, const glm::vec3& right, float gateAhead, float targetX) {
    Runner* runner = Runner::Instance();
    auto* hms = runner->m_MovementSystem.get();
    auto* rp = Runner::Get<RunnerPlayer>(runner->m_RunnerPlayer);
    const float speed = std::max(hms->m_MoveSpeed(), 0.5f);
    const float range = rp ? rp->m_Range : 10.0f;
    const float damage = rp && rp->m_Projectile ? std::max(rp->m_Projectile->_damage, 0.01f) : 1.0f;
    std::vector<Hazard> hazards;
    float enemyAhead = -1, enemyX = 0;
    for (auto* box : Live<eng::BoxCollider>(m_Hazards)) {
        if (!box->enabled() || !box->isTrigger()) continue;
        const std::string& tag = box->tag();
        const bool obstacle = tag == "RunnerObstacle", barrier = tag == "GateObstacle", enemy = tag == "Enemy";
        if (!obstacle && !barrier && !enemy) continue;
        if (Clumsy() && !Noticed(box)) continue;
        const glm::vec3 d = box->worldCenter() - origin;
        Hazard h{glm::dot(d, forward), glm::dot(d, right), 0};
        const float depth = box->size().z * 0.5f * box->transform()->lossyScale().z;
        if (h.ahead + depth < -kRunnerHalfWidth || h.ahead > 16.0f) continue;
        h.halfWidth = box->size().x * 0.5f * box->transform()->lossyScale().x + kRunnerHalfWidth + kMargin;
        if (barrier && h.ahead > 3.5f) continue; // still being shot at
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

void AutoPlayer::RefreshTrackObjects() {
    constexpr int kRefreshFrames = 15;
    const eng::Scene* scene = Runner::Instance()->gameObject()->scene();
    const long long sceneId = scene ? static_cast<long long>(scene->id()) : -1;
    if (++m_TrackObjectsAge < kRefreshFrames && sceneId == m_TrackObjectsScene) return;
    m_TrackObjectsAge = 0;
    if (sceneId != m_TrackObjectsScene) m_Noticed.clear(); // a new level: all of it unseen
    m_TrackObjectsScene = sceneId;
    m_Gates.clear();
    m_Hazards.clear();
    m_Holders.clear();
    for (auto* g : eng::FindObjectsOfType<DynamicGateBase>()) m_Gates.emplace_back(g);
    const auto hazard = [](const eng::BoxCollider* box) {
        const std::string& tag = box->tag();
        return tag == "RunnerObstacle" || tag == "GateObstacle" || tag == "Enemy";
    };
    for (auto* box : eng::FindObjectsOfTypeWhere<eng::BoxCollider>(hazard)) m_Hazards.emplace_back(box);
    for (auto* h : eng::FindObjectsOfType<ItemController>()) m_Holders.emplace_back(h);
}

void AutoPlayer::Steer() {
    Runner* runner = Runner::Instance();
    auto* hms = runner->m_MovementSystem.get();
    if (!hms) return;
    RefreshTrackObjects();
    const glm::vec3 origin = runner->transform()->position();
    const glm::quat rot = runner->transform()->rotation();
    const glm::vec3 forward = rot * glm::vec3(0, 0, 1);
    const glm::vec3 right = rot * glm::vec3(1, 0, 0);

    // What the player sees of the gates ahead.
    std::vector<GateView> views;
    std::vector<DynamicGateBase*> gates;
    std::vector<DynamicGateBase*> rowHeads;
    for (auto* g : Live<DynamicGateBase>(m_Gates)) {
        if (g->_isTriggered) continue;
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
    // The clumsy bot keeps to the gate it judged best, whichever one it goes for.
    const eng::Component* kept = Clumsy() ? m_ChoiceFor.get() : m_Target.get();
    int current = -1;
    for (size_t i = 0; i < gates.size(); ++i)
        if (gates[i] == kept) current = static_cast<int>(i);
    const float speed = hms->m_MoveSpeed();
    int pick = GateChooser::Choose(views, speed, shots, current);
    if (Clumsy() && pick >= 0) {
        // Now and then it misjudges the row and goes for another of its gates.
        DynamicGateBase* best = gates[static_cast<size_t>(pick)];
        if (m_ChoiceFor.get() != best) {
            m_ChoiceFor = eng::Ref<eng::Component>(best);
            m_Choice = m_ChoiceFor;
            std::vector<size_t> mates;
            for (size_t i = 0; i < views.size(); ++i)
                if (views[i].row == views[static_cast<size_t>(pick)].row && static_cast<int>(i) != pick) mates.push_back(i);
            if (!mates.empty() && Chance() < 0.3)
                m_Choice = eng::Ref<eng::Component>(
                    gates[mates[std::min(mates.size() - 1, static_cast<size_t>(Chance() * static_cast<double>(mates.size())))]]);
        }
        for (size_t i = 0; i < gates.size(); ++i)
            if (gates[i] == m_Choice.get()) pick = static_cast<int>(i);
    }
    float targetX = 0.0f;
    if (pick >= 0) {
        m_Target = eng::Ref<eng::Component>(gates[static_cast<size_t>(pick)]);
        targetX = views[static_cast<size_t>(pick)].lateral;
    } else {
        m_Target.reset();
    }
    float gateAhead = pick >= 0 ? views[static_cast<size_t>(pick)].ahead : -1.0f;
    // A rope holder nearer than the next gate row is shot at: its item is worth a merge.
    if (runner->GetState() == GameState::Runner) {
        float holderAhead = -1;
        for (auto* holder : Live<ItemController>(m_Holders)) {
            if (holder->IsFree() || !holder->m_Collider || !holder->m_Collider->enabled()) continue;
            const glm::vec3 d = holder->transform()->position() - origin;
            const float ahead = glm::dot(d, forward);
            if (ahead < 1.0f || ahead > 14.0f || (gateAhead >= 0 && ahead > gateAhead)) continue;
            if (holderAhead < 0 || ahead < holderAhead) {
                holderAhead = ahead;
                targetX = glm::dot(d, right);
            }
        }
        if (holderAhead >= 0) gateAhead = holderAhead;
    }
    targetX = AvoidHazards(origin, forward, right, gateAhead, targetX);
    // After the merge the exit figure's weapons meet the gates: put their middle on the gate.
    if (runner->GetState() != GameState::Runner)
        if (SimulationExitPlayer* figure = SimulationExitPlayer::OfRunner()) {
            float sum = 0;
            int n = 0;
            for (const auto& ref : figure->m_SlotList)
                if (const Slot* slot = ref.get(); slot && slot->m_Weapon.get()) {
                    sum += slot->transform()->localPosition().x;
                    ++n;
                }
            if (n > 0) targetX -= sum / static_cast<float>(n);
        }
    targetX = std::clamp(targetX, hms->m_HorizontalLimits.x, hms->m_HorizontalLimits.y);
    if (Clumsy()) {
        // Knocked back: it has run into something, and watches out for a while.
        if (const auto* follower = runner->m_SplineController.get(); follower && follower->direction() == eng::Spline::Direction::Backward)
            m_CarefulUntil = eng::Time::unscaledTime() + 4.0;
        targetX = std::clamp(SloppyAim(targetX, hms->HorizontalPos), hms->m_HorizontalLimits.x, hms->m_HorizontalLimits.y);
    }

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
    const float fastest = Clumsy() ? 14.0f : 40.0f; // pixels a frame
    const float px = std::clamp(error / perPixel, -fastest, fastest);
    const float nx = m_FingerPos.x + px;
    if (nx < 20.0f || nx > w - 20.0f) {
        // Out of room at the screen's edge: lift and grab again in the middle.
        LiftFinger();
        return;
    }
    m_FingerPos.x = nx;
    input->PushFingerMove(kFinger, m_FingerPos);
}

double AutoPlayer::ReactionTime() {
    double t = 0.25 + 0.15 * Chance();
    if (Chance() < 0.2) t += 0.2 + 0.4 * Chance(); // miles away for a moment
    return t;
}

bool AutoPlayer::Noticed(const eng::Component* hazard) {
    auto [it, first] = m_Noticed.try_emplace(hazard->handle().Packed(), false);
    if (first) it->second = Chance() < 0.3;
    // Just knocked back, it sees everything in the way, and keeps seeing it.
    if (eng::Time::unscaledTime() < m_CarefulUntil) it->second = true;
    return it->second;
}

float AutoPlayer::SloppyAim(float wanted, float current) {
    const double now = eng::Time::unscaledTime();
    if (!m_Aiming) {
        m_Aiming = true;
        m_Aim = m_Settle = m_Reacted = current;
        m_SettleTime = now;
        m_Reaction = ReactionTime();
    }
    m_Seen.push_back({now, wanted});
    while (m_Seen.size() > 2 && m_Seen[1].time <= now - 2.0) m_Seen.pop_front();
    // The newest line wanted a reaction time ago; one older than the last reacted to (the
    // reaction time may have grown since) is old news.
    const Seen* seen = nullptr;
    for (const Seen& s : m_Seen) {
        if (s.time > now - m_Reaction) break;
        seen = &s;
    }
    // Just knocked back, it takes care: it aims true and does not swing past.
    const bool careful = now < m_CarefulUntil;
    if (seen && seen->time > m_SeenTime && (std::abs(seen->x - m_Reacted) > 0.25f || (careful && std::abs(seen->x - m_Settle) > 0.05f))) {
        m_SeenTime = seen->time;
        m_Reacted = seen->x;
        const float move = seen->x - current;
        const float sloppy = careful ? 0.0f : 1.0f;
        m_Settle = seen->x + sloppy * static_cast<float>((Chance() * 2.0 - 1.0) * 0.3);
        m_Aim = m_Settle + sloppy * move * static_cast<float>(0.15 + 0.35 * Chance());
        m_SettleTime = now + 0.2 + 0.3 * Chance();
        m_Reaction = ReactionTime();
    }
    if (now >= m_SettleTime) m_Aim = m_Settle;
    return m_Aim;
}

} // namespace Vantorix::Debug
