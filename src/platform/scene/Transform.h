#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

namespace eng {

enum class Space { World, Self };

class Transform;

// Told when the world placement of the transform it watches may have changed: one of its own
// setters ran, or a parent's, or it moved in the hierarchy. Linked into the transform, so a
// transform that nobody watches (and nobody below it) pays one test per write.
struct TransformWatch {
    void (*moved)(TransformWatch&) = nullptr;
    Transform* transform = nullptr; // the one watched, null while detached
    TransformWatch* prev = nullptr;
    TransformWatch* next = nullptr;
};

// Position, rotation and scale, relative to the parent; the hierarchy of objects.
class Transform : public Component {
public:
    glm::vec3 m_LocalPosition{0.0f};
    glm::quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LocalScale{1.0f};

    template <class V>
    void Fields(V& v) {
        v("m_LocalPosition", m_LocalPosition);
        v("m_LocalRotation", m_LocalRotation);
        v("m_LocalScale", m_LocalScale);
    }
    ~Transform() override;
    bool takesFrameHooks() const override { return false; }
    // Fields written in place by tools count as a move.
    void OnSettingsEdited() override { MarkMoved(); }

    glm::vec3 localPosition() const { return m_LocalPosition; }
    void localPosition(const glm::vec3& p) {
        m_LocalPosition = p;
        MarkMoved();
    }
    glm::quat localRotation() const { return m_LocalRotation; }
    void localRotation(const glm::quat& q) {
        m_LocalRotation = glm::normalize(q);
        MarkMoved();
    }
    glm::vec3 localScale() const { return m_LocalScale; }
    void localScale(const glm::vec3& s) {
        m_LocalScale = s;
        MarkMoved();
    }
    glm::vec3 localEulerAngles() const;
    void localEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    void position(const glm::vec3& p);
    glm::quat rotation() const;
    void rotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void eulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    void forward(const glm::vec3& dir);

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    glm::vec3 TransformVector(const glm::vec3& v) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0, 1, 0});
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    Transform* parent() const { return m_Parent; }
    void parent(Transform* p) { SetParent(p, true); }
    // Moves this object under `newParent` (null: a root of its scene), keeping its world
    // placement when worldPositionStays.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root() const;
    int childCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_Children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Child by name; "a/b" walks down.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    void DetachChildren();

    // The change mark: the setters call it; code that writes the fields straight calls it after.
    // Tells the watches of this transform and of everything below it, once per round.
    void MarkMoved() {
        if (m_WatchedBelow > 0 && m_MarkedIn != s_MarkRound) MarkTree();
    }
    // Tells only this transform's own watches (its object changed, not its placement).
    void NotifyWatches();
    void Watch(TransformWatch& w);
    static void Unwatch(TransformWatch& w);
    // Starts a new round: marks made before it no longer spare later ones. A watcher calls it
    // when it takes what it was told, before reading the transforms.
    static void NewMarkRound() { ++s_MarkRound; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneManager;
    friend class ObjectBuilder;
    friend struct InstantiateImpl;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;

    void MarkTree();
    void TakeWatchesOf(Transform& old); // this one takes the other's place on its object
    void AddWatched(int n); // to this transform and its parents
    TransformWatch* m_Watches = nullptr;
    int m_WatchedBelow = 0; // watches here and on every transform below
    unsigned long long m_MarkedIn = 0; // the round this tree was last marked in
    static inline unsigned long long s_MarkRound = 1;

    // The world matrix as last worked out, with what it was worked out from: it is used again
    // while this transform's local values, its parent and the parent's own matrix are unchanged.
    // Comparing values rather than marking changes keeps it right however the fields are set.
    struct WorldCache {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        const Transform* parent = nullptr;
        unsigned long long parentStamp = 0;
        unsigned long long stamp = 0; // unique to each working out
        glm::mat4 world{1.0f};
    };
    const glm::mat4& CachedWorld() const;
    mutable WorldCache m_World;
};

} // namespace eng
