/*
 * Stores placement relative to the parent and works out world values by going up the parent links.
 * World setters convert back to local values, then mark the move, which tells the watches on this
 * transform and below it at most once per round. Matrices are cached and checked by comparing
 * their inputs, so they don't depend on those marks. Changes of parent keep three things in step:
 * the child lists or scene roots, the watch counts up the chain, and the scene of each object
 * moved.
 */
#include "platform/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/base/MathUtil.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace eng {

glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(m_LocalRotation); }
void Transform::localEulerAngles(const glm::vec3& d) {
    m_LocalRotation = EulerToQuat(d);
    MarkMoved();
}

Transform::~Transform() {
    // Normally every watch has gone by now; any left is let go without touching the parents,
    // which may be gone too.
    for (TransformWatch* w = m_Watches; w;) {
        TransformWatch* next = w->next;
        w->transform = nullptr;
        w->prev = w->next = nullptr;
        w = next;
    }
    m_Watches = nullptr;
}

// Skips children with no watch at or below them, and those already marked in this round, whose
// watches have been told. That shortcut holds because a new watch or a new parent starts a new
// round.
void Transform::MarkTree() {
    m_MarkedIn = s_MarkRound;
    // A watch only takes note: it changes neither the tree nor the watches.
    for (TransformWatch* w = m_Watches; w; w = w->next) w->moved(*w);
    for (Transform* c : m_Children)
        if (c->m_WatchedBelow > 0 && c->m_MarkedIn != s_MarkRound) c->MarkTree();
}

void Transform::NotifyWatches() {
    // Leaves m_MarkedIn alone, so a real move later in the round is still passed on.
    for (TransformWatch* w = m_Watches; w; w = w->next) w->moved(*w);
}

// The list here is overwritten, so this transform must have no watches yet. The count taken over
// includes watches below `old`, so its children must come to this transform too. The parents'
// counts stay as they are because the total is unchanged.
void Transform::TakeWatchesOf(Transform& old) {
    m_Watches = old.m_Watches;
    m_WatchedBelow = old.m_WatchedBelow;
    for (TransformWatch* w = m_Watches; w; w = w->next) w->transform = this;
    old.m_Watches = nullptr;
    old.m_WatchedBelow = 0;
    NewMarkRound();
    MarkMoved();
}

void Transform::AddWatched(int n) {
    for (Transform* t = this; t; t = t->m_Parent) t->m_WatchedBelow += n;
}

// A watch is on one transform at a time. The caller's own struct is linked in, so it must stay at
// its address until Unwatch.
void Transform::Watch(TransformWatch& w) {
    if (w.transform == this) return;
    Unwatch(w);
    w.transform = this;
    w.prev = nullptr;
    w.next = m_Watches;
    if (m_Watches) m_Watches->prev = &w;
    m_Watches = &w;
    AddWatched(1);
    // A tree marked earlier in this round did not tell the new watch.
    NewMarkRound();
}

// Does nothing for a detached watch, so it may be called twice.
void Transform::Unwatch(TransformWatch& w) {
    Transform* t = w.transform;
    if (!t) return;
    if (w.prev) w.prev->next = w.next;
    else t->m_Watches = w.next;
    if (w.next) w.next->prev = w.prev;
    w.prev = w.next = nullptr;
    w.transform = nullptr;
    t->AddWatched(-1);
}

// A point is scaled, then rotated, then moved: with scale 2, no rotation and position (5, 0, 0),
// the point (1, 0, 0) goes to (7, 0, 0).
glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_LocalPosition);
    m *= glm::mat4_cast(m_LocalRotation);
    return glm::scale(m, m_LocalScale);
}

const glm::mat4& Transform::CachedWorld() const {
    static unsigned long long s_Stamps = 0;
    // The parent is brought up to date first, since that may change the stamp read on the next
    // line.
    const glm::mat4* parentWorld = m_Parent ? &m_Parent->CachedWorld() : nullptr;
    const unsigned long long parentStamp = m_Parent ? m_Parent->m_World.stamp : 0;
    WorldCache& c = m_World;
    // Stamp 0 means never worked out. A parent worked out again has a new stamp, so its children
    // fail this test even when their own values are unchanged.
    if (c.stamp != 0 && c.parent == m_Parent && c.parentStamp == parentStamp && c.position == m_LocalPosition &&
        c.rotation == m_LocalRotation && c.scale == m_LocalScale)
        return c.world;
    c.world = parentWorld ? *parentWorld * localMatrix() : localMatrix();
    c.position = m_LocalPosition;
    c.rotation = m_LocalRotation;
    c.scale = m_LocalScale;
    c.parent = m_Parent;
    c.parentStamp = parentStamp;
    c.stamp = ++s_Stamps;
    return c.world;
}

glm::mat4 Transform::localToWorldMatrix() const { return CachedWorld(); }

// Needs a non-zero scale on each axis all the way up; otherwise the matrix has no inverse.
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
    if (!m_Parent) return m_LocalPosition;
    return glm::vec3(m_Parent->localToWorldMatrix() * glm::vec4(m_LocalPosition, 1.0f));
}

void Transform::position(const glm::vec3& p) {
    m_LocalPosition = m_Parent ? glm::vec3(m_Parent->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p;
    MarkMoved();
}

glm::quat Transform::rotation() const {
    glm::quat q = m_LocalRotation;
    for (const Transform* p = m_Parent; p; p = p->m_Parent) q = p->m_LocalRotation * q;
    return q;
}

// Solves parent * local = q. With the parent at 30 degrees about Y and 90 wanted, the local turn
// is 60.
void Transform::rotation(const glm::quat& q) {
    m_LocalRotation = m_Parent ? glm::normalize(glm::inverse(m_Parent->rotation()) * q) : glm::normalize(q);
    MarkMoved();
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }
void Transform::eulerAngles(const glm::vec3& d) { rotation(EulerToQuat(d)); }

// Multiplies axis by axis and ignores rotation, so it is only approximate for a turned child of an
// unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = m_LocalScale;
    for (const Transform* p = m_Parent; p; p = p->m_Parent) s *= p->m_LocalScale;
    return s;
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
void Transform::forward(const glm::vec3& dir) { rotation(LookRotation(dir)); }

// At position (10, 0, 0) with scale 2 and no rotation, (1, 0, 0) becomes (12, 0, 0) as a point,
// (1, 0, 0) as a direction and (2, 0, 0) as a vector.
glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const { return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f)); }
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }
glm::vec3 Transform::TransformVector(const glm::vec3& v) const { return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f)); }

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::Self) position(position() + TransformDirection(delta));
    else position(position() + delta);
}

// Multiplying on the right turns about the transform's own axes, on the left about the world's.
void Transform::Rotate(const glm::vec3& e, Space space) {
    const glm::quat q = EulerToQuat(e);
    if (space == Space::Self) {
        m_LocalRotation = glm::normalize(m_LocalRotation * q);
        MarkMoved();
    } else {
        rotation(q * rotation());
    }
}

void Transform::LookAt(const glm::vec3& p, const glm::vec3& up) { rotation(LookRotation(p - position(), up)); }

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    position(p);
    rotation(q);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->m_Parent) t = t->m_Parent;
    return const_cast<Transform*>(t);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return m_Children[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (m_Parent) {
        auto& c = m_Parent->m_Children;
        return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
    }
    Scene* s = gameObject() ? gameObject()->scene() : nullptr;
    return s ? s->RootIndex(gameObject()) : 0;
}

// The index counts places after removal: in A, B, C, moving A to 2 gives B, C, A, and 9 is clamped
// to the same. For a root the index goes to InsertRoot unclamped.
void Transform::SetSiblingIndex(int index) {
    if (m_Parent) {
        auto& c = m_Parent->m_Children;
        c.erase(std::find(c.begin(), c.end(), this));
        index = std::clamp(index, 0, static_cast<int>(c.size()));
        c.insert(c.begin() + index, this);
    } else if (Scene* s = gameObject() ? gameObject()->scene() : nullptr) {
        s->RemoveRoot(gameObject());
        s->InsertRoot(gameObject(), index);
    }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes the first child of each name and doesn't go back to try a namesake. Empty parts, as in ""
// or "a/", are looked up as a child with an empty name.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->m_Children)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return const_cast<Transform*>(cur);
}

// Counts a transform as its own child, which lets SetParent refuse to put one under itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->m_Parent)
        if (t == other) return true;
    return false;
}

void Transform::DetachChildren() {
    while (!m_Children.empty()) m_Children.back()->SetParent(nullptr, true);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == m_Parent) return;
    if (newParent && newParent->IsChildOf(this)) return; // would make a cycle
    GameObject* go = gameObject();
    // World values are read before the links change, as they depend on the old parents.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();

    // The watches below move with this transform from the old parents' counts to the new ones'.
    const int watched = m_WatchedBelow;
    // Has to come before m_Parent changes. Ancestors common to both places lose the count here and
    // get it back below.
    if (m_Parent) m_Parent->AddWatched(-watched);
    if (m_Parent) {
        auto& c = m_Parent->m_Children;
        c.erase(std::find(c.begin(), c.end(), this));
    } else if (go->scene()) {
        go->scene()->RemoveRoot(go);
    }
    m_Parent = newParent;
    if (newParent) newParent->AddWatched(watched);
    if (newParent) {
        newParent->m_Children.push_back(this);
        Scene* target = newParent->gameObject()->scene();
        // The scene is stored on each object, so the whole subtree is updated.
        if (target != go->scene()) {
            std::vector<Transform*> stack{this};
            while (!stack.empty()) {
                Transform* t = stack.back();
                stack.pop_back();
                t->gameObject()->m_Scene = target;
                for (Transform* c : t->m_Children) stack.push_back(c);
            }
        }
    } else if (go->scene()) {
        go->scene()->AddRoot(go);
    }
    if (worldPositionStays) {
        position(wp);
        rotation(wr);
        glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives 3; a parent scale of 0 can't be divided
        // out, so 6 is kept.
        for (int i = 0; i < 3; ++i) m_LocalScale[i] = parentScale[i] != 0 ? ws[i] / parentScale[i] : ws[i];
    }
    // Even a placement that stays is worked out anew from the new parent.
    NewMarkRound();
    // The setters above may have marked the tree before the scale was written; in the new round
    // the watches are told again.
    MarkMoved();
    go->RefreshActive();
}

} // namespace eng
