/*
 * A component for tests that notes its lifecycle hooks in order and carries plain, text and
 * reference fields for serialization. Hooks go through Note into a static journal, so the order
 * across several objects can be read from one list.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"

namespace testing_support {

// Records every hook it receives as "<object name>.<Hook>" in one shared journal.
class Probe : public eng::Component {
public:
    int m_Value = 0;
    std::string m_Label;
    eng::Ref<eng::GameObject> m_Target;
    eng::Ref<Probe> m_Peer;

    template <class V>
    void Fields(V& v) {
        v("m_Value", m_Value);
        v("m_Label", m_Label);
        v("m_Target", m_Target);
        v("m_Peer", m_Peer);
    }

    // Entries outlive the probes and stay until a caller clears them.
    static std::vector<std::string>& Journal();
    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnFirstFrame() override { Note("OnFirstFrame"); }
    void OnFrame() override {
        ++frames;
        // Frames are counted regardless; the journal entry depends on logFrames.
        if (logFrames) Note("OnFrame");
    }
    void OnAfterFrame() override {
        if (logFrames) Note("OnAfterFrame");
    }
    // Counted but not journaled.
    void OnPhysicsStep() override { ++physicsSteps; }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnQuit() override { Note("OnQuit"); }

    int frames = 0;
    int physicsSteps = 0;
    bool logFrames = false;

private:
    void Note(const char* hook) { Journal().push_back(name() + "." + hook); }
};

} // namespace testing_support
