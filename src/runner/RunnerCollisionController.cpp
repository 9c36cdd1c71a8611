/*
 * Turns the running character's trigger contacts into game reactions. A contact first makes sure
 * that Reactions has filled the two tag tables, then Dispatch picks the handler by the collider's
 * tag. The crash handlers share Crash, which counts the hit, pushes the runner back and may open a
 * grace period; OnFrame runs that period down and blinks the figure until EndGrace restores it.
 * Gates change the shared player stats first and the figures afterwards, because RunnerPlayer
 * reads its new values from those stats.
 */
#include "runner/RunnerCollisionController.h"

#include <cmath>
#include <vector>

#include "combat/EnemyHealth.h"
#include "combat/PlayerIncrementalController.h"
#include "core/GameEvents.h"
#include "core/Logger.h"
#include "data/RemoteVariables.h"
#include "data/TrackTally.h"
#include "flow/GameManager.h"
#include "merge/SimulationAreaController.h"
#include "merge/SimulationExitPlayer.h"
#include "platform/physics/Collider.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/spline/SplineFollower.h"
#include "platform/time/Time.h"
#include "runner/DynamicGateBase.h"
#include "runner/HighScoreController.h"
#include "runner/PassedGates.h"
#include "runner/RunnerPlayer.h"
#include "runner/SpeedChangerObstacle.h"

ENG_REGISTER_TYPE(RunnerCollisionController, "RunnerCollisionController");

using Vantorix::Core::Logger;
using Vantorix::RunnerGenerator::Runner;

namespace {
// Two gates of a row entered in one physics step: the one passed first has closed its row, so
// the other counts for nothing.
bool RowAlreadyPassed(const DynamicGateBase& gate) {
    // Related entries that are empty or of another type are skipped; they cannot close the row.
    for (auto& g : gate.m_RelatedGates)
        if (auto* other = dynamic_cast<DynamicGateBase*>(g.get()); other && other->_isTriggered) return true;
    return false;
}
// A tagged object without the part its tag promises is a content slip: said once per contact,
// and the contact is passed over.
template <class T>
T* Required(eng::Collider& other, const char* what) {
    T* c = other.gameObject()->GetComponent<T>();
    if (!c)
        Logger::LogWarning("RunnerCollisionController", "\"" + other.gameObject()->name() + "\" is tagged \"" + other.tag() +
                                                            "\" but has no " + what + "; the contact is ignored");
    return c;
}
} // namespace

void RunnerCollisionController::OnCreate() { PassedGates::Clear(); }

// The reference set on the component wins over the global runner. Either may be missing, so
// callers check for null.
Runner* RunnerCollisionController::runner() const {
    if (Runner* r = _runner.get()) return r;
    return Runner::Instance();
}

// The result tells the caller whether the hit counted. Penalties such as LoseCrashYears must
// depend on it, or a second contact during the grace would be charged again.
bool RunnerCollisionController::Crash(const std::string& tag) {
    if (_inGrace) return false;
    TrackTally& tally = TrackTally::Get();
    ++tally.crashes[tag];
    tally.NoteCrash(eng::Time::time());
    if (eng::FeedbackPlayer* fb = m_CrashFeedback.get()) fb->PlayFeedbacks(transform()->position());
    if (Runner* r = runner()) r->BackwardMovement();
    const auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
    // Without remote variables, or with a grace time that is zero, negative or not finite, no
    // grace starts and the very next contact counts as a crash.
    const float grace = rv ? rv->m_Parameters.m_CrashGraceTime : 0.0f;
    if (std::isfinite(grace) && grace > 0) {
        _inGrace = true;
        _graceLeft = grace;
        _blinkClock = 0;
    }
    return true;
}

void RunnerCollisionController::OnFrame() {
    if (!_inGrace) return;
    const float dt = eng::Time::deltaTime();
    _blinkClock += dt;
    // The grace runs down only once the push back is over, so that it covers the way back to
    // whatever was hit.
    Runner* r = runner();
    eng::SplineFollower* follower = r ? r->m_SplineController.get() : nullptr;
    // With no runner or no follower there is no push back to wait for, so the time runs down at
    // once.
    if (!follower || follower->direction() != eng::Spline::Direction::Backward) _graceLeft -= dt;
    if (_graceLeft <= 0) {
        EndGrace();
        return;
    }
    // An interval of zero or one that is not finite would make the comparison below false
    // throughout and keep the figure hidden for the whole grace.
    const float interval = std::isfinite(m_BlinkInterval) && m_BlinkInterval > 0 ? m_BlinkInterval : 0.1f;
    // The blink starts with the hidden half. With an interval of 0.1, a clock of 0.05 hides the
    // figure, 0.15 shows it and 0.25 hides it again.
    ShowFigure(std::fmod(_blinkClock, 2 * interval) >= interval);
}

void RunnerCollisionController::ShowFigure(bool shown) {
    // Only a change of state does any work, so OnFrame can call this on each frame without
    // gathering the renderers again.
    if (shown == _figureShown) return;
    _figureShown = shown;
    if (shown) {
        // Turns on just the renderers that the blink itself turned off; a reference that has
        // become empty is skipped.
        for (auto& ref : _hidden)
            if (eng::MeshRenderer* m = ref.get()) m->enabled(true);
        _hidden.clear();
        return;
    }
    Runner* r = runner();
    RunnerPlayer* player = r ? Runner::Get<RunnerPlayer>(r->m_RunnerPlayer) : nullptr;
    if (!player) return;
    // Gathered at every blink: the figure may have changed its weapon since the last one.
    for (eng::MeshRenderer* m : player->gameObject()->GetComponentsInChildren<eng::MeshRenderer>())
        if (m->enabled()) {
            // Renderers that were already off are not remembered, so the end of the blink does not
            // switch on parts that something else had hidden.
            m->enabled(false);
            _hidden.emplace_back(m);
        }
}

// Also runs when the component is disabled or destroyed, so that the figure is not left invisible
// in the middle of a blink. Outside a grace it changes nothing.
void RunnerCollisionController::EndGrace() {
    ShowFigure(true);
    _inGrace = false;
    _graceLeft = 0;
}

// A gate counts only if no related gate has been triggered yet. The order inside matters: stats,
// then figures, then the record for the run report.
void RunnerCollisionController::PassGate(eng::Collider& other) {
    DynamicGateBase* gate = Required<DynamicGateBase>(other, "weapon gate");
    if (!gate || RowAlreadyPassed(*gate)) return;
    const EGateType type = gate->GetGateType();
    float value = gate->GetValue();
    if (type == EGateType::AdditionalBullet) {
        // An empty bullet gate gives nothing.
        if (gate->GetBulletCount() < 1) return;
        // For bullets the number on the gate replaces its plain value, both in the stats and in
        // the record.
        value = static_cast<float>(gate->GetBulletCount());
    }
    Runner* r = runner();
    RunnerPlayer* player = r ? Runner::Get<RunnerPlayer>(r->m_RunnerPlayer) : nullptr;
    // Must come before the figures react: they receive only the gate's type and fetch the amount
    // from the stats, so the other way round they would lag one gate behind.
    if (auto* stats = PlayerIncrementalController::Instance()) stats->GateInteracted(type, value);
    // Inactive figures are passed over. EnterSimulation switches the running figure off, and from
    // then on gates reach the exit figure if that one is active.
    if (player && player->gameObject()->activeInHierarchy()) player->GateInteracted(type);
    if (auto* figure = SimulationExitPlayer::OfRunner(); figure && figure->gameObject()->activeInHierarchy()) figure->GateInteracted(type);
    PassedGates::Record(eng::EnumName(type), value);
}

RunnerPlayer* RunnerCollisionController::player() const {
    Runner* r = runner();
    return r ? Runner::Get<RunnerPlayer>(r->m_RunnerPlayer) : nullptr;
}

// The tables are filled on the first contact. The flag keeps later calls from registering the
// reactions a second time.
const Vantorix::Core::TagReactions& RunnerCollisionController::Reactions() {
    if (_built) return _onEnter;
    _built = true;
    // Two adapters bring the handlers to the one signature the table takes: the first hands the
    // collider on, the second drops it. Both capture this, so the tables belong to this one
    // component.
    auto with = [this](void (RunnerCollisionController::*f)(eng::Collider&)) { return [this, f](eng::Collider& c) { (this->*f)(c); }; };
    auto plain = [this](void (RunnerCollisionController::*f)()) { return [this, f](eng::Collider&) { (this->*f)(); }; };
    // Gate obstacles are wired to Crash alone: they push the runner back but, unlike the other
    // crashes, take no crash years.
    _onEnter.On("Gate", with(&RunnerCollisionController::PassGate))
        .On("SimulationEnter", with(&RunnerCollisionController::EnterSimulation))
        .On("BuggyObstacle", plain(&RunnerCollisionController::ReachBuggyObstacle))
        .On("RunnerObstacle", with(&RunnerCollisionController::CrashInto))
        .On("RopeObstacle", with(&RunnerCollisionController::CrashInto))
        .On("SpeedObstacle", with(&RunnerCollisionController::EnterSpeedZone))
        .On("Finish", plain(&RunnerCollisionController::CrossFinish))
        .On("GateObstacle", [this](eng::Collider& c) { Crash(c.tag()); })
        .On("Enemy", with(&RunnerCollisionController::CrashIntoEnemy))
        .On("LevelCompleted", plain(&RunnerCollisionController::CompleteTrack));
    _onLeave.On("SpeedObstacle", [this](eng::Collider&) {
        if (Runner* r = runner()) r->StartMove();
    });
    return _onEnter;
}

void RunnerCollisionController::EnterSimulation(eng::Collider& other) {
    Runner* r = runner();
    RunnerPlayer* figure = player();
    if (r) {
        r->SetState(GameState::Simulation);
        r->StopMove();
    }
    if (figure) figure->StopFiring();
    // With the collected bullets back at zero, the next SetBulletCount gives a single shot again.
    if (auto* stats = PlayerIncrementalController::Instance()) stats->_collectedBullet = 0;
    if (figure) figure->gameObject()->SetActive(false);
    if (auto* area = SimulationAreaController::Above(other.gameObject())) area->Setup();
    // Raised last, when the runner has been stopped, the figure is off and the area has had its
    // Setup.
    Vantorix::Managers::GameEvents::MergeAreaReached().Invoke();
}

// Does not go through Crash, so a running grace does not hold it back and the crash years are lost
// in any case.
void RunnerCollisionController::ReachBuggyObstacle() {
    RunnerPlayer* figure = player();
    auto* gm = Vantorix::Managers::GameManager::Instance();
    if (auto* score = HighScoreController::Instance()) score->SetHighScore();
    if (gm) gm->CompleteLevel();
    if (figure) figure->StopFiring();
    PlayerIncrementalController::LoseCrashYears();
    if (auto* exitFigure = SimulationExitPlayer::OfRunner()) exitFigure->StopFiring();
}

void RunnerCollisionController::CrashInto(eng::Collider& other) {
    if (Crash(other.tag())) PlayerIncrementalController::LoseCrashYears();
}

// The speed set here lasts until the leave reaction for the same tag calls StartMove.
void RunnerCollisionController::EnterSpeedZone(eng::Collider& other) {
    if (auto* zone = Required<SpeedChangerObstacle>(other, "speed zone"))
        if (Runner* r = runner()) r->SpeedObstacle(zone->GetSpeedValue());
}

void RunnerCollisionController::CrossFinish() {
    // The finish line itself starts the high-score measurement.
    if (Runner* r = runner()) r->SetState(GameState::BuggyLevel);
}

// The health part is looked up before Crash, so a tagged enemy without one causes no push back and
// no loss, just the warning.
void RunnerCollisionController::CrashIntoEnemy(eng::Collider& other) {
    if (auto* enemy = Required<EnemyHealth>(other, "enemy health"); enemy && Crash(other.tag())) {
        enemy->BumpEnemy();
        PlayerIncrementalController::LoseCrashYears();
    }
}

void RunnerCollisionController::CompleteTrack() {
    RunnerPlayer* figure = player();
    auto* gm = Vantorix::Managers::GameManager::Instance();
    if (figure) figure->StopFiring();
    if (auto* exitFigure = SimulationExitPlayer::OfRunner()) exitFigure->StopFiring();
    if (gm) gm->CompleteLevel();
}

void RunnerCollisionController::OnTriggerEntered(eng::Collider& other) { Reactions().Dispatch(other); }

void RunnerCollisionController::OnTriggerLeft(eng::Collider& other) {
    // Called only to fill the tables: if leaving were the first contact handled, _onLeave would
    // still be empty.
    Reactions();
    _onLeave.Dispatch(other);
}
