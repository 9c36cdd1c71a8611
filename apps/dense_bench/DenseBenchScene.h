#pragma once
#include "platform/scene/Component.h"

// The dense level used to compare frame times: static trigger boxes along a 400-unit stretch and
// small trigger spheres flying through them, built from a seed when the scene starts.
class DenseBenchBuilder : public eng::Component {
public:
    int m_Boxes = 2000;
    int m_Spheres = 500;
    float m_Length = 400.0f;
    float m_HalfWidth = 5.0f;
    float m_Speed = 20.0f;

    template <class V>
    void Fields(V& v) {
        v("m_Boxes", m_Boxes);
        v("m_Spheres", m_Spheres);
        v("m_Length", m_Length);
        v("m_HalfWidth", m_HalfWidth);
        v("m_Speed", m_Speed);
    }
    void OnFirstFrame() override;
};

// Moves its object along +z every physics step, wrapping back past the end of the stretch.
class DenseBenchMover : public eng::Component {
public:
    float m_Speed = 20.0f;
    float m_Length = 400.0f;

    template <class V>
    void Fields(V& v) {
        v("m_Speed", m_Speed);
        v("m_Length", m_Length);
    }
    void OnPhysicsStep() override;
};

// Counts the entered notifications, as the physics benchmark does.
class DenseBenchCounter : public eng::Component {
public:
    static inline long long s_Entered = 0;
    template <class V>
    void Fields(V&) {}
    void OnTriggerEntered(eng::Collider&) override { ++s_Entered; }
};
