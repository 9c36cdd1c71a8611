/*
 * Finds which flat canvas volumes have begun to overlap and tells the components of both objects.
 * Enabling a collider lists it with the current runtime's module, and disabling or destroying it
 * takes it off; m_Slot is its index in that list, or -1 while it is not listed. A physics step
 * tests the listed colliders pair by pair and compares the overlaps with the sorted id pairs of
 * the last check. The new set is stored before any handler runs, so handlers may safely change the
 * list.
 */
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/base/ObjectTable.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/serialize/TypeRegistry.h"

namespace eng {

ENG_REGISTER_TYPE(Collider2D, "Collider2D");

// A mirrored (negative) scale counts as its size, so extents never turn negative.
glm::vec2 Collider2D::scale2D() const { return glm::abs(glm::vec2(transform()->lossyScale())); }

glm::vec2 Collider2D::canvasPosition() const {
    // The source replaces only the base point; the offset is scaled and added either way.
    const glm::vec2 base = positionSource ? positionSource() : glm::vec2(transform()->position());
    return base + m_Offset * scale2D();
}

glm::vec2 Collider2D::canvasSize() const { return glm::abs(m_Size) * scale2D(); }

// A circle stays a circle under uneven scale by taking the larger axis: radius 50 at scale (2, 3)
// gives 150.
float Collider2D::canvasRadius() const {
    const glm::vec2 s = scale2D();
    return std::fabs(m_Radius) * std::max(s.x, s.y);
}

// Sizes follow the transform's scale, so a canvas scaled to the screen keeps its widgets'
// volumes the size they are drawn.
bool Collider2D::Overlaps(const Collider2D& o) const {
    const glm::vec2 a = canvasPosition(), b = o.canvasPosition();
    const glm::vec2 ha = canvasSize() * 0.5f, hb = o.canvasSize() * 0.5f;
    const float ra = canvasRadius(), rb = o.canvasRadius();
    if (m_Shape == Shape::Circle && o.m_Shape == Shape::Circle) {
        const glm::vec2 d = a - b;
        // Squared lengths avoid a root, and touching counts: radii 50 and 50 still overlap at
        // distance 100.
        return glm::dot(d, d) <= (ra + rb) * (ra + rb);
    }
    if (m_Shape == Shape::Rect && o.m_Shape == Shape::Rect)
        return std::fabs(a.x - b.x) <= ha.x + hb.x && std::fabs(a.y - b.y) <= ha.y + hb.y;
    // Circle against rect: distance from the centre to the closest point of the rect.
    const glm::vec2 c = m_Shape == Shape::Circle ? a : b;
    const glm::vec2 rc = m_Shape == Shape::Circle ? b : a;
    const glm::vec2 h = m_Shape == Shape::Circle ? hb : ha;
    const float r = m_Shape == Shape::Circle ? ra : rb;
    // Clamping the centre to the rect gives its closest point. For a rect of half size 50 at the
    // origin and a circle of radius 50, centre (90, 0) leaves (40, 0), 1600 <= 2500, a hit; centre
    // (90, 90) leaves (40, 40), 3200, a miss.
    const glm::vec2 d = c - glm::clamp(c, rc - h, rc + h);
    return glm::dot(d, d) <= r * r;
}

void Collider2D::OnEnable() {
    if (auto* p = Physics2D::Get()) p->Add(*this);
}
void Collider2D::OnDisable() {
    // Find, not Get: switching off must not create a module just to leave it.
    if (auto* p = Physics2D::Find()) p->Remove(*this);
}

Physics2D* Physics2D::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->GetModule<Physics2D>() : nullptr;
}
// Creates the module on first use; null only when no runtime is current or adding it yields none.
Physics2D* Physics2D::Get() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    if (auto* p = rt->GetModule<Physics2D>()) return p;
    return static_cast<Physics2D*>(rt->AddModule(std::make_unique<Physics2D>()));
}

void Physics2D::Add(Collider2D& c) {
    if (c.m_Slot >= 0) return;
    c.m_Slot = static_cast<int>(m_Colliders.size());
    m_Colliders.push_back(&c);
}

void Physics2D::Remove(Collider2D& c) {
    if (c.m_Slot < 0) return;
    const size_t i = static_cast<size_t>(c.m_Slot);
    // The last collider fills the gap, which keeps removal cheap but changes the list's order. The
    // slot of c is cleared last, since c may itself be the last one and have just been given i
    // again.
    m_Colliders[i] = m_Colliders.back();
    m_Colliders[i]->m_Slot = static_cast<int>(i);
    m_Colliders.pop_back();
    c.m_Slot = -1;
    // Forget its pairs so that coming back counts as entering again.
    const uint64_t id = c.GetInstanceID();
    std::erase_if(m_Pairs, [&](const std::pair<uint64_t, uint64_t>& p) { return p.first == id || p.second == id; });
}

// Remove ignores a collider that is already off the list, so this may follow OnDisable.
void Physics2D::ComponentDestroyed(Component& c) {
    if (auto* col = dynamic_cast<Collider2D*>(&c)) Remove(*col);
}

void Physics2D::PhysicsStep(float) { Check(); }

void Physics2D::Check() {
    struct Hit {
        Collider2D *a, *b;
    };
    std::vector<std::pair<uint64_t, uint64_t>> now;
    std::vector<Hit> entered;
    const size_t n = m_Colliders.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            Collider2D* a = m_Colliders[i];
            Collider2D* b = m_Colliders[j];
            if (a->gameObject() == b->gameObject() || !a->Overlaps(*b)) continue;
            if (!a->m_IsTrigger && !b->m_IsTrigger) continue;
            // The lower id goes first, so a pair has one key whatever the list order: ids 7 and 4
            // give (4, 7).
            if (a->GetInstanceID() > b->GetInstanceID()) std::swap(a, b);
            const std::pair<uint64_t, uint64_t> key{a->GetInstanceID(), b->GetInstanceID()};
            now.push_back(key);
            if (!std::binary_search(m_Pairs.begin(), m_Pairs.end(), key)) entered.push_back({a, b});
        }
    // The next check's binary search needs this order; erasing pairs in Remove keeps it.
    std::sort(now.begin(), now.end());
    m_Pairs.swap(now);
    // Handlers may switch off or destroy either side, objects included. Frees are held until the
    // delivery is over, so both stay in memory: a side that left (switched off or destroyed)
    // hears nothing more, and neither does its partner of it.
    Runtime* rt = Runtime::Current();
    if (rt) rt->HoldFrees();
    for (const Hit& h : entered)
        for (int side = 0; side < 2; ++side) {
            Collider2D* self = side == 0 ? h.a : h.b;
            Collider2D* other = side == 0 ? h.b : h.a;
            GameObject* go = self->gameObject();
            if (!go) break;
            // Indexed, with the size read again each turn, because a handler may change the
            // component list.
            for (size_t k = 0; k < go->components().size() && self->m_Slot >= 0 && other->m_Slot >= 0; ++k) {
                Component* comp = go->components()[k].get();
                if (comp->isActiveAndEnabled()) comp->OnTriggerEntered2D(*other);
            }
        }
    if (rt) rt->ReleaseFrees();
}

} // namespace eng
