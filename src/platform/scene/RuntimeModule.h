#pragma once
#include <cstdint>

namespace eng {

class GameObject;
class Component;

// Where a module stands in the frame. At every moment of the frame (polling input, each physics
// step, after the frame, rendering, the end of the frame, a destroy) the modules run in this
// order, so which module runs first is decided here and not by which was made first.
enum class FramePhase : uint8_t { Input, Time, Routines, Physics, Animation, GameHooks, UI, Render };

inline constexpr const char* kFramePhaseNames[] = {"input", "time", "routines", "physics", "animation", "game hooks", "UI", "render"};

// An engine service that runs at its moments of the frame (input, physics, rendering, audio).
class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;
    virtual const char* moduleName() const = 0;
    virtual FramePhase phase() const = 0;
    // Lower first within a phase, for modules that feed one another there; equal ranks keep
    // the order they were added in.
    virtual int rankInPhase() const { return 0; }
    virtual void PollInput() {}
    // After the physics-step hooks of the components, once per fixed step.
    virtual void PhysicsStep(float /*fixedDeltaTime*/) {}
    virtual void AfterFrame() {}
    virtual void Render() {}
    virtual void EndOfFrame() {}
    // A component is about to be deleted.
    virtual void ComponentDestroyed(Component&) {}
    virtual void Shutdown() {}
};

} // namespace eng
