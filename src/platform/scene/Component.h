#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/time/Routine.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
class Collider2D;
struct Contact;

// Base of everything attached to a game object. The hooks run at fixed moments of the frame
// (see Runtime); all have empty defaults.
class Component : public Object {
public:
    static constexpr RefKind kRefKind = RefKind::Component;

    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return m_GameObject; }
    Transform* transform() const;
    const std::string& name() const override;
    void name(std::string value) override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    bool enabled() const { return m_Enabled; }
    void enabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // Runs the routine at once up to its first wait; it then belongs to this component's object.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId handle);
    void StopAllRoutines();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnPhysicsStep() {}
    // The overlap hooks' defaults note that this component's type does not handle the message,
    // so the physics step skips it from then on; an override must not call them.
    virtual void OnTriggerEntered(Collider&) { Quiet(kTriggerEnteredHook); }
    virtual void OnTriggerInside(Collider&) { Quiet(kTriggerInsideHook); }
    virtual void OnTriggerLeft(Collider&) { Quiet(kTriggerLeftHook); }
    virtual void OnContactBegan(const Contact&) { Quiet(kContactBeganHook); }
    virtual void OnContactInside(const Contact&) { Quiet(kContactInsideHook); }
    virtual void OnContactEnded(const Contact&) { Quiet(kContactEndedHook); }
    virtual void OnTriggerEntered2D(Collider2D&) {}
    virtual void OnDestroy() {}
    virtual void OnQuit() {}
    virtual void OnSettingsEdited() {}

    template <class V>
    void Fields(V&) {}

    // Components that take part in the frame hooks; transforms and pure data do not.
    virtual bool takesFrameHooks() const { return true; }
    // Whether its hooks may be left out while what it belongs to stands far from the play:
    // types whose hooks only keep up a look (or do nothing) while nothing nears them.
    virtual bool mayDoze() const { return false; }
    // A dozing component runs no frame, after-frame or physics-step hooks until woken; it rejoins
    // the hooks after those that ran all along. Only a started component of a type that may doze
    // dozes; a second call changes nothing.
    void doze(bool value);
    bool dozing() const { return m_Dozing; }

    enum : uint8_t {
        kTriggerEnteredHook = 1,
        kTriggerInsideHook = 2,
        kTriggerLeftHook = 4,
        kContactBeganHook = 8,
        kContactInsideHook = 16,
        kContactEndedHook = 32,
        kAllOverlapHooks = 63,
    };
    // Whether the component has shown it does not handle these overlap hooks.
    bool quietFor(uint8_t hooks) const { return (m_QuietHooks & hooks) == hooks; }

    bool hasStarted() const { return m_Started; }
    bool wasCreated() const { return m_Created; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class ObjectBuilder;
    friend struct InstantiateImpl;
    friend class ComponentIndex;
    // The one way into and out of the enabled state: the hook list, then the hook. Each does
    // nothing when the component is already there.
    void RunEnable();
    void RunDisable();
    void Quiet(uint8_t hook);
    GameObject* m_GameObject = nullptr;
    bool m_Enabled = true;
    bool m_Created = false; // OnCreate has run
    bool m_Started = false; // OnFirstFrame has run
    bool m_IsEnabledLive = false; // OnEnable ran and OnDisable has not yet
    bool m_Dozing = false;
    int m_ListIndex = -1; // place in the runtime's hook list
    int m_IndexBucket = -1, m_IndexSlot = -1; // place in the index of components by type
    uint8_t m_QuietHooks = 0; // overlap hooks seen to be the empty defaults
};

} // namespace eng
