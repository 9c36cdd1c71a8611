/*
 * Holds the character's track follower, animator, renderers and movement systems in one component,
 * so other code can reach them through a Runner. SpeedEffector works this way: it reads the
 * present speed from m_SplineController and hands its result to m_SpeedSystem. The phase is kept
 * in _state, and the movement calls sit beside it. An edit of the settings leads straight to
 * UpdateSplineSettings.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/SingletonComponent.h"
#include "platform/animation/Animator.h"
#include "platform/base/Ref.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/spline/SplineFollower.h"
#include "runner_kit/GameState.h"

namespace Vantorix::RunnerGenerator {

// Forward declarations are enough because this class only holds references to the systems. A file
// that calls into one includes that system's own header, as SpeedEffector.cpp does with
// SpeedSystem.h.
class HorizontalMovementSystem;
class SpeedSystem;
class JumpSystem;
class FlySystem;

// The root of the running character: owns the phase, moves along the track only through the
// follower, and holds what the other runner components need.
class Runner : public Vantorix::Core::Utilities::SingletonComponent<Runner> {
public:
    // Values count up from Idle = 0, so Running is 2 and Dance is 8. An entry put in the middle
    // shifts those after it, and the name list below the class needs the same entry.
    enum class AnimationState : int32_t { Idle = 0, Walking, Running, Death, Jumping, Flying, Falling, Landing, Dance };

    eng::Ref<eng::SplineFollower> m_SplineController;
    eng::Ref<eng::GameObject> m_MovementContainer;
    eng::Ref<eng::GameObject> m_RotationContainer;
    eng::Ref<eng::Animator> m_Animator;
    std::vector<eng::Ref<eng::MeshRenderer>> m_Renderers;
    eng::Ref<HorizontalMovementSystem> m_MovementSystem;
    eng::Ref<SpeedSystem> m_SpeedSystem;
    eng::Ref<JumpSystem> m_JumpSystem;
    eng::Ref<FlySystem> m_FlySystem;
    // The game-side figures and controllers live in folders built on this one, so they are held
    // as plain components; read them typed with Get<T>(field).
    eng::Ref<eng::Component> m_RunnerPlayer;
    eng::Ref<eng::Component> m_SimulationExitPlayer;
    eng::Ref<eng::Component> m_PlayerIncrementalController;
    eng::Ref<eng::Component> m_DragAndDropSystem;
    eng::Ref<eng::Component> m_RunnerCollisionController;
    AnimationState m_AnimState = AnimationState::Idle;
    float m_OffsetY = 0.0f;
    float m_OffsetZ = 0.0f;
    GameState _state = GameState::Entry;

    template <class V>
    void Fields(V& v) {
        SingletonComponent::Fields(v);
        // The string is the key the visitor gets, separate from the member's name, so renaming a
        // member does not require a new key.
        v("m_SplineController", m_SplineController);
        v("m_MovementContainer", m_MovementContainer);
        v("m_RotationContainer", m_RotationContainer);
        v("m_Animator", m_Animator);
        v("m_Renderers", m_Renderers);
        v("m_MovementSystem", m_MovementSystem);
        v("m_SpeedSystem", m_SpeedSystem);
        v("m_JumpSystem", m_JumpSystem);
        v("m_FlySystem", m_FlySystem);
        v("m_RunnerPlayer", m_RunnerPlayer);
        v("m_SimulationExitPlayer", m_SimulationExitPlayer);
        v("m_PlayerIncrementalController", m_PlayerIncrementalController);
        v("m_DragAndDropSystem", m_DragAndDropSystem);
        v("m_RunnerCollisionController", m_RunnerCollisionController);
        v("m_AnimState", m_AnimState);
        v("m_OffsetY", m_OffsetY);
        v("m_OffsetZ", m_OffsetZ);
        v("_state", _state);
    }

    template <class T>
    static T* Get(const eng::Ref<eng::Component>& field) {
        // An empty field and a component of another type both give null, so callers test the
        // result before using it.
        return dynamic_cast<T*>(field.get());
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnSettingsEdited() override { UpdateSplineSettings(); }

    void SetState(GameState state);
    GameState GetState() const { return _state; }
    void StartMove();
    void StopMove();
    // Die, Win and StopIdle all forward to StopMove and pass nothing on, so a change there reaches
    // all three, and StopMove cannot tell which one called it.
    void Die() { StopMove(); }
    void Win() { StopMove(); }
    void StopIdle() { StopMove(); }
    void BackwardMovement();
    void ForwardMovement();
    void SpeedObstacle(float addSpeed);
    void UpdateSplineSettings();

    eng::Routine CenterPlayer();
    eng::Routine MoveToEndOfSim();

    // Sets a float parameter on the character's animator; a character without one has nothing
    // to animate.
    void SetAnimatorFloat(const std::string& name, float value);

private:
    void OnPlayStart(const Vantorix::Managers::EventParams*);
    void OnPlayEnd(const Vantorix::Managers::EventParams*);
    void Event_SimulationFinished(const Vantorix::Managers::EventParams*);
    // Left out of Fields, unlike _state, so the visitor does not see it.
    bool m_Listening = false;
};

ENG_ENUM_NAMES(Runner::AnimationState, Idle, Walking, Running, Death, Jumping, Flying, Falling, Landing, Dance)

} // namespace Vantorix::RunnerGenerator
