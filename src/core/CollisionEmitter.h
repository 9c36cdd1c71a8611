/*
 * Lets code outside the component receive its physics notifications by assigning a function. Each
 * hook passes on what it was given together with the emitter's own game object, so one handler can
 * serve several emitters and tell them apart. A callback left unassigned is skipped, since calling
 * an empty std::function throws.
 */
#pragma once
#include <functional>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace Vantorix::Core {

// Forwards the contact and trigger notifications of its object to assignable callbacks.
class CollisionEmitter : public eng::Component {
public:
    // Each slot holds a single function: assigning a second replaces the first.
    std::function<void(const eng::Contact&, eng::GameObject*)> onCollisionEnter, onCollisionExit, onCollisionStay;
    std::function<void(eng::Collider&, eng::GameObject*)> onTriggerEnter, onTriggerExit, onTriggerStay;
    std::function<void(eng::Collider2D&, eng::GameObject*)> onTriggerEnter2D;

    void OnContactBegan(const eng::Contact& c) override {
        if (onCollisionEnter) onCollisionEnter(c, gameObject());
    }
    void OnContactEnded(const eng::Contact& c) override {
        if (onCollisionExit) onCollisionExit(c, gameObject());
    }
    void OnContactInside(const eng::Contact& c) override {
        if (onCollisionStay) onCollisionStay(c, gameObject());
    }
    void OnTriggerEntered(eng::Collider& c) override {
        if (onTriggerEnter) onTriggerEnter(c, gameObject());
    }
    void OnTriggerLeft(eng::Collider& c) override {
        if (onTriggerExit) onTriggerExit(c, gameObject());
    }
    void OnTriggerInside(eng::Collider& c) override {
        if (onTriggerStay) onTriggerStay(c, gameObject());
    }
    // For 2D triggers only the entry is forwarded; there is no slot for leaving or staying.
    void OnTriggerEntered2D(eng::Collider2D& c) override {
        if (onTriggerEnter2D) onTriggerEnter2D(c, gameObject());
    }
};

} // namespace Vantorix::Core
