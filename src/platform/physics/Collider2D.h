#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/RuntimeModule.h"
#include "platform/serialize/EnumInfo.h"

namespace eng {

// A flat trigger volume in canvas space (pixels of the UI canvas), for widgets that react to
// one another. Its place is the x and y of its transform's world position unless a position
// source is set (the UI can hand in a widget's canvas point). Rects are axis aligned.
class Collider2D : public Component {
public:
    enum class Shape { Rect, Circle };
    Shape m_Shape = Shape::Rect;
    glm::vec2 m_Offset{0.0f};
    glm::vec2 m_Size{100.0f, 100.0f}; // rect
    float m_Radius = 50.0f; // circle
    bool m_IsTrigger = true;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("m_Shape", m_Shape);
        v("m_Offset", m_Offset);
        v("m_Size", m_Size);
        v("m_Radius", m_Radius);
        v("m_IsTrigger", m_IsTrigger);
    }
    bool takesFrameHooks() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    std::function<glm::vec2()> positionSource;
    glm::vec2 canvasPosition() const;
    // The size and radius in canvas space: the fields times the transform's scale.
    glm::vec2 canvasSize() const;
    float canvasRadius() const;
    bool Overlaps(const Collider2D& other) const;

private:
    glm::vec2 scale2D() const;
    friend class Physics2D;
    int m_Slot = -1;
};
ENG_ENUM_NAMES(Collider2D::Shape, Rect, Circle)

// Checks the enabled 2D triggers against each other once per physics step and sends
// OnTriggerEntered2D to both objects of every pair that starts to overlap.
class Physics2D : public RuntimeModule {
public:
    const char* moduleName() const override { return "physics2d"; }
    FramePhase phase() const override { return FramePhase::Physics; }
    int rankInPhase() const override { return 1; } // after the 3D world
    void PhysicsStep(float dt) override;
    void ComponentDestroyed(Component& c) override;
    static Physics2D* Get();
    static Physics2D* Find();
    void Add(Collider2D& c);
    void Remove(Collider2D& c);
    // Runs the overlap check now.
    void Check();

private:
    std::vector<Collider2D*> m_Colliders;
    std::vector<std::pair<uint64_t, uint64_t>> m_Pairs; // sorted instance-id pairs that overlapped last check
};

} // namespace eng
