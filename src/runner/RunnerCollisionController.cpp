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

Runner* RunnerCollisionController::runner() const {
    if (Runner* r = _runner.get()) return r;
    return Runner::Instance();
}

bool RunnerCollisionController::Crash(const std::string& tag) {
    if (_inGrace) return false;
    TrackTally& tally = TrackTally::Get();
    ++tally.crashes[tag];
    tally.NoteCrash(eng::Time::time());
    if (eng::FeedbackPlayer* fb = m_CrashFeedback.get()) fb->PlayFeedbacks(transform()->position());
    if (Runner* r = runner()) r->BackwardMovement();
    const auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance();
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
    if (!follower || follower->direction() != eng::Spline::Direction::Backward) _graceLeft -= dt;
    if (_graceLeft <= 0) {
        EndGrace();
        return;
    }
    const float interval = std::isfinite(m_BlinkInterval) && m_BlinkInterval > 0 ? m_BlinkInterval : 0.1f;
    ShowFigure(std::fmod(_blinkClock, 2 * interval) >= interval);
}

void RunnerCollisionController::ShowFigure(bool shown) {
    if (shown == _figureShown) return;
    _figureShown = shown;
    if (shown) {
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
            m->enabled(false);
            _hidden.emplace_back(m);
        }
}

void RunnerCollisionController::EndGrace() {
    ShowFigure(true);
    _inGrace = false;
    _graceLeft = 0;
}

void RunnerCollisionController::PassGate(eng::Collider& other) {
    DynamicGateBase* gate = Required<DynamicGateBase>(other, "weapon gate");
    if (!gate || RowAlreadyPassed(*gate)) return;
    const EGateType type = gate->GetGateType();
    float value = gate->GetValue();
    if (type == EGateType::AdditionalBullet) {
        // An empty bullet gate gives nothing.
        if (gate->GetBulletCount() < 1) return;
        value = static_cast<float>(gate->GetBulletCount());
    }
    Runner* r = runner();
    RunnerPlayer* player = r ? Runner::Get<RunnerPlayer>(r->m_RunnerPlayer) : nullptr;
    if (auto* stats = PlayerIncrementalController::Instance()) stats->GateInteracted(type, value);
    if (player && player->gameObject()->activeInHierarchy()) player->GateInteracted(type);
    if (auto* figure = SimulationExitPlayer::OfRunner(); figure && figure->gameObject()->activeInHierarchy()) figure->GateInteracted(type);
    PassedGates::Record(eng::EnumName(type), value);
}

void RunnerCollisionController::OnCreate() { PassedGates::Clear(); }

void RunnerCollisionController::ReachBuggyObstacle() {
    Runner* r = runner();
    RunnerPlayer* player = r ? Runner::Get<RunnerPlayer>(r->m_RunnerPlayer) : nullptr;
    if (auto* score = HighScoreController::Instance()) score->SetHighScore();
    if (auto* gm = Vantorix::Managers::GameManager::Instance()) gm->CompleteLevel();
    if (player) player->StopFiring();
    PlayerIncrementalController::LoseCrashYears();
    if (auto* figure = SimulationExitPlayer::OfRunner()) figure->StopFiring();
}

void RunnerCollisionController::OnTriggerEntered(eng::Collider& other) {
    const std::string& tag = other.tag();
    Runner* r = runner();
    RunnerPlayer* player = r ? Runner::Get<RunnerPlayer>(r->m_RunnerPlayer) : nullptr;
    auto* gm = Vantorix::Managers::GameManager::Instance();
    if (tag == "Gate") PassGate(other);
    if (tag == "SimulationEnter") {
        if (r) {
            r->SetState(GameState::Simulation);
            r->StopMove();
        }
        if (player) player->StopFiring();
        if (auto* stats = PlayerIncrementalController::Instance()) stats->_collectedBullet = 0;
        if (player) player->gameObject()->SetActive(false);
        if (auto* area = SimulationAreaController::Above(other.gameObject())) area->Setup();
        Vantorix::Managers::GameEvents::MergeAreaReached().Invoke();
    }
    if (tag == "BuggyObstacle") ReachBuggyObstacle();
    if (tag == "RunnerObstacle" || tag == "RopeObstacle") {
        if (Crash(tag)) PlayerIncrementalController::LoseCrashYears();
    }
    if (tag == "SpeedObstacle") {
        if (auto* zone = Required<SpeedChangerObstacle>(other, "speed zone"))
            if (r) r->SpeedObstacle(zone->GetSpeedValue());
    }
    if (tag == "Finish") {
        // The finish line itself starts the high-score measurement.
        if (r) r->SetState(GameState::BuggyLevel);
    }
    if (tag == "GateObstacle") Crash(tag);
    if (tag == "Enemy") {
        if (auto* enemy = Required<EnemyHealth>(other, "enemy health"); enemy && Crash(tag)) {
            enemy->BumpEnemy();
            PlayerIncrementalController::LoseCrashYears();
        }
    }
    if (tag == "LevelCompleted") {
        if (player) player->StopFiring();
        if (auto* figure = SimulationExitPlayer::OfRunner()) figure->StopFiring();
        if (gm) gm->CompleteLevel();
    }
}

void RunnerCollisionController::OnTriggerLeft(eng::Collider& other) {
    if (other.tag() != "SpeedObstacle") return;
    if (Runner* r = runner()) r->StartMove();
}
