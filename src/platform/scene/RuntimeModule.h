#pragma once

namespace eng {

class GameObject;
class Component;

// An engine service that runs at its moments of the frame (input, physics, rendering, audio).
class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;
    virtual const char* moduleName() const = 0;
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
