/*
 * Keeps an object on a spline by advancing a percent and placing the object from it. OnFrame turns
 * speed and frame time into a distance for Move, which spends it along the current spline, lets a
 * JunctionSelector switch to a branch on the way, and then applies the wrap mode. Move and the
 * setters for percent, radius and spline end in ApplyPosition, the one place that writes the
 * transform.
 */
#include "platform/spline/SplineFollower.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/time/Time.h"

namespace eng {

ENG_REGISTER_TYPE(SplineFollower, "SplineFollower");
// JunctionSelector is abstract, so its record has a null create, but isInstance still recognises
// its subclasses.
ENG_REGISTER_TYPE(JunctionSelector, "JunctionSelector");

void SplineFollower::OnEnable() {
    if (m_Spline) ApplyPosition();
}

void SplineFollower::OnFrame() {
    if (!m_Spline) {
        if (!m_WarnedNoSpline) Log::Warning("SplineFollower on '" + name() + "' has no spline to follow");
        m_WarnedNoSpline = true;
        return;
    }
    // Placing the object even when it isn't following keeps it on a spline that moves or is
    // edited.
    if (m_Follow) Move(m_FollowSpeed * Time::deltaTime());
    else ApplyPosition();
}

void SplineFollower::percent(double p) {
    m_Percent = std::isfinite(p) ? std::clamp(p, 0.0, 1.0) : 0.0;
    ApplyPosition();
}

void SplineFollower::offsetRadius(float r) {
    m_OffsetRadius = std::isfinite(r) ? r : 0.0f;
    ApplyPosition();
}

void SplineFollower::spline(Spline* s) {
    m_Spline = s;
    // A later loss of the spline should warn again. The percent is kept, so the object lands at
    // the same fraction of the new track.
    m_WarnedNoSpline = false;
    ApplyPosition();
}

double SplineFollower::splineLength() const { return m_Spline ? m_Spline->CalculateLength() : 0.0; }

JunctionSelector* SplineFollower::Selector() const {
    if (m_JunctionSelector) return m_JunctionSelector.get();
    return GetComponentInChildren<JunctionSelector>();
}

// A negative distance runs against m_Direction without changing it.
void SplineFollower::Move(float distance) {
    if (!std::isfinite(distance)) return;
    double sign = m_Direction == Spline::Direction::Forward ? 1.0 : -1.0;
    if (distance < 0) {
        sign = -sign;
        distance = -distance;
    }
    double remaining = distance;
    // A junction switch may carry the rest of the move onto another spline; a few hops at most.
    for (int hop = 0; hop < 8 && m_Spline; ++hop) {
        Spline* sp = m_Spline.get();
        const double len = sp->CalculateLength();
        if (len <= 0 || !sp->isValid()) break;
        // May leave 0..1: from 0.9 on a length of 100, moving 20 gives 1.1, which the wrap step
        // after the loop handles.
        const double target = m_Percent + sign * remaining / len;
        // The first junction strictly past where we are, up to the target.
        const SplineJunction* hit = nullptr;
        double hitPercent = 0;
        if (!sp->m_Junctions.empty()) {
            for (const SplineJunction& j : sp->m_Junctions) {
                if (j.m_Branches.empty()) continue;
                const double jp = sp->GetPointPercent(j.m_PointIndex);
                // The junction must lie strictly ahead, or a follower that has just landed on one
                // would be asked again at once. The small margin absorbs rounding.
                const bool ahead = sign > 0 ? (jp > m_Percent + 1e-12 && jp <= target) : (jp < m_Percent - 1e-12 && jp >= target);
                // Keeps the nearest junction, so their order in the list doesn't matter.
                if (ahead && (!hit || std::fabs(jp - m_Percent) < std::fabs(hitPercent - m_Percent))) {
                    hit = &j;
                    hitPercent = jp;
                }
            }
        }
        if (hit) {
            JunctionSelector* sel = Selector();
            const int choice = sel ? sel->SelectConnectedControlPoint(*this, *hit, hit->m_PointIndex) : -1;
            if (choice >= 0) {
                // A bad choice or branch is logged, and the move then finishes on the current
                // spline.
                if (choice >= static_cast<int>(hit->m_Branches.size())) {
                    Log::Error("SplineFollower on '" + name() + "': junction at point " + std::to_string(hit->m_PointIndex) + " of '" +
                               sp->name() + "' has no branch " + std::to_string(choice) + " (it has " +
                               std::to_string(hit->m_Branches.size()) + ")");
                } else {
                    const JunctionBranch& b = hit->m_Branches[static_cast<size_t>(choice)];
                    Spline* next = b.m_Spline ? b.m_Spline.get() : sp;
                    if (b.m_PointIndex < 0 || b.m_PointIndex >= next->pointCount()) {
                        Log::Error("SplineFollower on '" + name() + "': branch " + std::to_string(choice) + " points at control point " +
                                   std::to_string(b.m_PointIndex) + " of '" + next->name() + "', which does not exist");
                    } else {
                        // Pays for the way to the junction while m_Percent still holds the old
                        // place. From 0.4 to a junction at 0.5 on a length of 100 costs 10, so a
                        // move of 25 has 15 left for the branch.
                        remaining -= std::fabs(hitPercent - m_Percent) * len;
                        m_Spline = next;
                        m_Percent = next->GetPointPercent(b.m_PointIndex);
                        // The callback sees the new spline and percent, but the object itself is
                        // placed only at the end of Move.
                        if (onJunction) onJunction(*hit, choice);
                        continue;
                    }
                }
            }
        }
        m_Percent = target;
        break;
    }
    // Ends.
    if (m_Percent > 1.0 || m_Percent < 0.0) {
        switch (m_Wrap) {
        case Wrap::Clamp:
            m_Percent = std::clamp(m_Percent, 0.0, 1.0);
            // Once per arrival, not on every frame spent pressing against the end.
            if (!m_EndReported) {
                m_EndReported = true;
                if (onEndReached) onEndReached();
            }
            break;
        // floor works for both ends: 1.25 becomes 0.25 and -0.25 becomes 0.75.
        case Wrap::Loop: m_Percent -= std::floor(m_Percent); break;
        case Wrap::PingPong:
            // Reflects the overshoot, so 1.1 becomes 0.9 and -0.1 becomes 0.1. The clamp covers an
            // overshoot longer than the whole track.
            m_Percent = m_Percent > 1.0 ? 2.0 - m_Percent : -m_Percent;
            m_Percent = std::clamp(m_Percent, 0.0, 1.0);
            m_Direction = m_Direction == Spline::Direction::Forward ? Spline::Direction::Backward : Spline::Direction::Forward;
            break;
        }
    }
    // Leaving the end arms onEndReached for the next arrival.
    if (m_Percent > 0.0 && m_Percent < 1.0) m_EndReported = false;
    ApplyPosition();
}

// Offsets are measured along the sample's right and up, so they follow the track through its turns
// and banking.
void SplineFollower::ApplyPosition() {
    Spline* sp = m_Spline.get();
    if (!sp || !transform()) return;
    const SplineSample s = sp->Evaluate(m_Percent);
    const glm::vec3 right = glm::cross(s.up, s.forward);
    const float rl = glm::length(right);
    const glm::vec3 r = rl > 1e-6f ? right / rl : glm::vec3(1, 0, 0);
    transform()->position(s.position + r * m_OffsetRadius + s.up * m_OffsetUp);
    if (m_ApplyRotation) {
        glm::quat q = s.rotation();
        // Multiplying on the right makes this a half turn about the track's own up, not the
        // world's.
        if (m_ApplyDirectionRotation && m_Direction == Spline::Direction::Backward)
            q = q * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
        transform()->rotation(q);
    }
}

} // namespace eng
