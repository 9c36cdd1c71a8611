/*
 * Drives the character through the phases of a level. The play start and simulation finished
 * events lead to SetState, which starts or stops movement, launches the routines that slide the
 * character into place and passes the new phase to the camera. Moving, jumping and reversing are
 * handed to attached systems, and each of these references may be unset. The two routines spread
 * their change over several frames, so they look their targets up again as they go.
 */
#include "runner_kit/Runner.h"

#include <algorithm>

#include "core/GameEvents.h"
#include "core/Utilities.h"
#include "data/RemoteVariables.h"
#include "platform/input/Touch.h"
#include "platform/physics/Collider.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"
#include "runner_kit/CameraController.h"
#include "runner_kit/FlySystem.h"
#include "runner_kit/HorizontalMovementSystem.h"
#include "runner_kit/JumpSystem.h"
#include "runner_kit/SpeedSystem.h"

ENG_REGISTER_TYPE(Vantorix::RunnerGenerator::Runner, "Runner", "Vantorix.RunnerGenerator.Runner");

namespace Vantorix::RunnerGenerator {

using Vantorix::Managers::EventListener;
using Vantorix::Managers::EventManager;
using Vantorix::Managers::EventParams;

namespace {
// Speed from the remote settings, or 4 while no RemoteVariables instance exists.
float TuningRunnerSpeed() {
    if (auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance()) return rv->m_Parameters.m_RunnerSpeed;
    return 4.0f;
}
bool TuningJumpWhenBumped() {
    if (auto* rv = Vantorix::Data::Remote::RemoteVariables::Instance()) return rv->m_Parameters.m_JumpWhenBumpedEnemy;
    return false;
}
} // namespace

void Runner::OnEnable() {
    if (!EventManager::Instance()) return;
    // OnDisable removes listeners built from the same names and methods, so the two lists must be
    // changed together.
    EventManager::StartListening("PlayStart", EventListener::Of(this, &Runner::OnPlayStart));
    EventManager::StartListening("PlayEnd", EventListener::Of(this, &Runner::OnPlayEnd));
    EventManager::StartListening("SimulationFinished", EventListener::Of(this, &Runner::Event_SimulationFinished));
    m_Listening = true;
}

void Runner::OnDisable() {
    // The bus may already be gone when the scenes close; what was registered must still go.
    if (!m_Listening && !EventManager::Instance()) return;
    // With the bus gone there is nothing to unregister from, so only the flag is cleared.
    if (!EventManager::Instance()) {
        m_Listening = false;
        return;
    }
    EventManager::StopListening("PlayStart", EventListener::Of(this, &Runner::OnPlayStart));
    EventManager::StopListening("PlayEnd", EventListener::Of(this, &Runner::OnPlayEnd));
    EventManager::StopListening("SimulationFinished", EventListener::Of(this, &Runner::Event_SimulationFinished));
    m_Listening = false;
}

void Runner::OnPlayStart(const EventParams*) {
    // Needed besides the call in SetState: OnPlayEnd stops movement without changing the state, so
    // on a restart SetState may return early and would not start it.
    if (m_MovementSystem) m_MovementSystem->StartMove();
    SetState(GameState::Runner);
}
void Runner::OnPlayEnd(const EventParams*) {
    if (m_MovementSystem) m_MovementSystem->StopMove();
}
void Runner::Event_SimulationFinished(const EventParams*) { SetState(GameState::SimulationExit); }

void Runner::OnFrame() {
    // Development aids.
    if (!Vantorix::Data::Remote::RemoteVariables::DevelopmentKeys()) return;
    if (eng::Keyboard::GetKeyDown("A") && m_JumpSystem) m_JumpSystem->Jump();
    if (eng::Keyboard::GetKeyDown("W") && m_FlySystem) m_FlySystem->Fly();
    if (eng::Keyboard::GetKeyDown("S") && m_FlySystem) m_FlySystem->Land();
}

void Runner::SetState(GameState state) {
    // Setting the current state again does nothing, so a slide routine is not started twice by a
    // repeated event.
    if (state == _state) return;
    _state = state;
    switch (state) {
    case GameState::Entry:
        if (m_DragAndDropSystem) m_DragAndDropSystem->enabled(false);
        break;
    case GameState::Runner:
        if (m_MovementSystem) m_MovementSystem->StartMove();
        break;
    case GameState::Simulation:
        if (m_MovementSystem) m_MovementSystem->StopMove();
        StartRoutine(CenterPlayer());
        if (m_DragAndDropSystem) m_DragAndDropSystem->enabled(true);
        Vantorix::Managers::GameEvents::MergePhaseStarted().Invoke();
        break;
    case GameState::SimulationExit:
        StartRoutine(MoveToEndOfSim());
        // The collider goes off before the runner slides on, because MoveToEndOfSim first waits
        // 0.2 seconds.
        if (m_RunnerCollisionController)
            if (auto* col = m_RunnerCollisionController->gameObject()->GetComponent<eng::Collider>()) col->enabled(false);
        break;
    // The remaining states have no action of their own but still reach the camera call below.
    default: break;
    }
    if (auto* cams = CameraController::Instance()) cams->ChangeCamera(_state);
}

void Runner::StartMove() {
    if (m_MovementSystem) m_MovementSystem->StartMove();
}
void Runner::StopMove() {
    if (m_MovementSystem) m_MovementSystem->StopMove();
}

void Runner::BackwardMovement() {
    if (m_MovementSystem) m_MovementSystem->MovementMode(eng::Spline::Direction::Backward);
    if (TuningJumpWhenBumped() && m_JumpSystem) m_JumpSystem->Jump();
    // The runner may be gone (level unloaded) when the second is over.
    eng::Ref<Runner> self(this);
    Vantorix::Core::Utilities::Utilities::DelayedCall(1.0f, [self] {
        if (Runner* r = self.get()) r->ForwardMovement();
    });
}

void Runner::ForwardMovement() {
    if (m_MovementSystem) m_MovementSystem->MovementMode(eng::Spline::Direction::Forward);
}

void Runner::SpeedObstacle(float addSpeed) {
    // The addition is relative to the tuned speed, not the current one, so calls do not add up:
    // with a tuned speed of 4, passing 2 twice gives 6 both times, and passing 0 restores 4.
    if (m_SplineController) m_SplineController->followSpeed(TuningRunnerSpeed() + addSpeed);
}

void Runner::UpdateSplineSettings() {
    if (!m_SplineController) return;
    m_SplineController->offsetRadius(m_OffsetY);
    // This is the same spline percent that MoveToEndOfSim advances, so calling this method moves
    // the runner along the track.
    m_SplineController->percent(m_OffsetZ);
}

eng::Routine Runner::CenterPlayer() {
    float timer = 0.0f;
    const float duration = 0.6f;
    eng::GameObject* container = m_MovementContainer.get();
    if (!container) co_return;
    const glm::vec3 startPos = container->transform()->localPosition();
    glm::vec3 endPos = startPos;
    // Only x moves to the middle. y and z keep the values captured at the start and are written
    // back on each step, replacing changes made to them meanwhile.
    endPos.x = 0.0f;
    if (m_MovementSystem) m_MovementSystem->HorizontalPos = 0.0f;
    while (timer <= 1.0f) {
        // The Ref is resolved anew each frame, since the container may be destroyed while the
        // routine is suspended.
        if (auto* c = m_MovementContainer.get()) c->transform()->localPosition(glm::mix(startPos, endPos, std::clamp(timer, 0.0f, 1.0f)));
        // The timer counts a fraction of the slide, not seconds: a frame of 0.03 seconds adds
        // 0.05, so the slide lasts about 0.6 seconds at different frame rates.
        timer += eng::Time::deltaTime() / duration;
        co_await eng::WaitForNextFrame();
    }
    // The summed steps can pass 1 just short of the end; land exactly in the middle.
    if (auto* c = m_MovementContainer.get()) c->transform()->localPosition(endPos);
    co_await eng::WaitForNextFrame();
}

eng::Routine Runner::MoveToEndOfSim() {
    co_await eng::WaitForSeconds(0.2f);
    float timer = 0.0f;
    const float duration = 0.6f;
    if (!m_SplineController) co_return;
    // Read after the wait, so the slide begins where the runner is by then: from 0.90 it ends at
    // 0.93.
    const double startPos = m_SplineController->percent();
    const double endPos = startPos + 0.03;
    while (timer <= 1.0f) {
        if (auto* f = m_SplineController.get()) f->percent(startPos + (endPos - startPos) * std::clamp(timer, 0.0f, 1.0f));
        timer += eng::Time::deltaTime() / duration;
        co_await eng::WaitForNextFrame();
    }
    if (auto* f = m_SplineController.get()) f->percent(endPos);
    // Movement starts again only after the slide has written its final position, with the sideways
    // position back at the middle.
    if (m_MovementSystem) {
        m_MovementSystem->HorizontalPos = 0.0f;
        m_MovementSystem->StartMove();
    }
}

void Runner::SetAnimatorFloat(const std::string& name, float value) {
    if (auto* a = m_Animator.get()) a->SetFloat(name, value);
}

} // namespace Vantorix::RunnerGenerator
