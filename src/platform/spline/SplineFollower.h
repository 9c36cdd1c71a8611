#pragma once
#include <functional>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/spline/Spline.h"

namespace eng {

class SplineFollower;

// Asked by a follower that reaches a control point with a junction which branch to take.
// Returns an index into the junction's branches, or -1 to stay on the current spline.
class JunctionSelector : public Component {
public:
    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
    }
    virtual int SelectConnectedControlPoint(SplineFollower& caller, const SplineJunction& junction, int currentControlPoint) = 0;
};

// Moves its object along a spline every frame at a speed in world units per second, forward or
// backward, offset sideways by a radius, and turns it along the track. Its position is a
// percent of the track (0..1).
class SplineFollower : public Component {
public:
    enum class Wrap { Clamp, Loop, PingPong };

    Ref<Spline> m_Spline;
    float m_FollowSpeed = 1.0f;
    Spline::Direction m_Direction = Spline::Direction::Forward;
    double m_Percent = 0;
    float m_OffsetRadius = 0.0f; // sideways, along the track's right
    float m_OffsetUp = 0.0f;
    bool m_Follow = true;
    bool m_ApplyRotation = true;
    bool m_ApplyDirectionRotation = false; // face backward while travelling backward
    Wrap m_Wrap = Wrap::Clamp;
    Ref<JunctionSelector> m_JunctionSelector; // null: the first one on this object or below

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("m_Spline", m_Spline);
        v("m_FollowSpeed", m_FollowSpeed);
        v("m_Direction", m_Direction);
        v("m_Percent", m_Percent);
        v("m_OffsetRadius", m_OffsetRadius);
        v("m_OffsetUp", m_OffsetUp);
        v("m_Follow", m_Follow);
        v("m_ApplyRotation", m_ApplyRotation);
        v("m_ApplyDirectionRotation", m_ApplyDirectionRotation);
        v("m_Wrap", m_Wrap);
        v("m_JunctionSelector", m_JunctionSelector);
    }

    void OnEnable() override;
    void OnFrame() override;

    float followSpeed() const { return m_FollowSpeed; }
    void followSpeed(float s) { m_FollowSpeed = s; }
    Spline::Direction direction() const { return m_Direction; }
    void direction(Spline::Direction d) { m_Direction = d; }
    double percent() const { return m_Percent; }
    // Places the object at once.
    void percent(double p);
    float offsetRadius() const { return m_OffsetRadius; }
    void offsetRadius(float r);
    Spline* spline() const { return m_Spline.get(); }
    void spline(Spline* s);
    double splineLength() const;
    // Moves `distance` world units along the track in the travel direction and places the object.
    void Move(float distance);
    // Puts the object where its percent says.
    void ApplyPosition();

    std::function<void()> onEndReached;
    std::function<void(const SplineJunction&, int branch)> onJunction;

private:
    JunctionSelector* Selector() const;
    bool m_WarnedNoSpline = false;
    bool m_EndReported = false; // onEndReached went out for the end the follower rests at
};
ENG_ENUM_NAMES(SplineFollower::Wrap, Clamp, Loop, PingPong)

} // namespace eng
