/*
 * Turns control points into a world-space table of curve samples with cumulative lengths, and
 * answers position queries from it. Public queries first go through EnsureBuilt, which rebuilds
 * the table when it is marked stale or a local-space spline's transform has moved. Evaluate maps a
 * fraction of length to a segment and a parameter t, Project finds the pair nearest to a point,
 * and both finish in SampleAt. The private curve helpers read the table as it stands, so they must
 * run after EnsureBuilt.
 */
#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/TypeRegistry.h"

namespace eng {

ENG_REGISTER_TYPE(Spline, "Spline");

// Builds a right, up, forward basis, deriving up again from the other two so the axes are at right
// angles. Forward (0,0,1) with up (0,1,0) gives right (1,0,0) and the identity rotation. Forward
// must not be zero.
glm::quat SplineSample::rotation() const {
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f); // forward along up
    // Reached when up and forward both lie along Z, where the cross product above vanishes as
    // well.
    if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

void Spline::SetPoints(std::vector<SplinePoint> points) {
    m_Points = std::move(points);
    Rebuild();
}
void Spline::SetPoint(int index, const SplinePoint& p) {
    if (index < 0 || index >= pointCount()) {
        Log::Error("Spline '" + name() + "': no control point " + std::to_string(index) + " (it has " + std::to_string(pointCount()) + ")");
        return;
    }
    m_Points[static_cast<size_t>(index)] = p;
    Rebuild();
}
// Only marks the table stale; the next query does the work, so several edits in a row cost one
// build.
void Spline::Rebuild() { m_Table.built = false; }

// Counts the table's points, not m_Points, so world must be filled first. Four points make 3
// segments when open and 4 when closed; two points make 1 either way.
int Spline::segmentCount() const {
    const int n = static_cast<int>(m_Table.world.size());
    if (n < 2) return 0;
    return m_Closed && n > 2 ? n : n - 1;
}

// Const queries can call this because m_Table is mutable.
void Spline::EnsureBuilt() const {
    Table& t = m_Table;
    // The table holds world positions, so a local-space spline must follow its transform.
    // World-space points don't depend on it.
    if (t.built && m_Space == Space::Local && transform() && transform()->localToWorldMatrix() != t.matrix) t.built = false;
    if (t.built) return;
    // Set before the points are checked, so an invalid spline logs its error once per build and
    // not on every query.
    t.built = true;
    // At least 1, because sample parameters and table indices are divided by it.
    t.samples = std::clamp(m_SamplesPerSegment, 1, 256);
    t.matrix = m_Space == Space::Local && transform() ? transform()->localToWorldMatrix() : glm::mat4(1.0f);
    t.world.clear();
    for (const SplinePoint& p : m_Points) {
        SplinePoint w = p;
        if (m_Space == Space::Local) {
            w.position = glm::vec3(t.matrix * glm::vec4(p.position, 1.0f));
            // With w = 0 the matrix's translation leaves the normal alone.
            w.normal = glm::vec3(t.matrix * glm::vec4(p.normal, 0.0f));
        }
        const float nl = glm::length(w.normal);
        // A zero or non-finite normal becomes world up, so later code can rely on unit length.
        w.normal = nl > 1e-6f && std::isfinite(nl) ? w.normal / nl : glm::vec3(0, 1, 0);
        t.world.push_back(w);
    }
    t.pos.clear();
    t.dist.clear();
    t.boxMin.clear();
    t.boxMax.clear();
    t.length = 0;
    bool finite = true;
    for (const SplinePoint& p : t.world)
        finite = finite && std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.position.z);
    t.valid = t.world.size() >= 2 && finite;
    if (!t.valid) {
        if (!finite) Log::Error("Spline '" + name() + "': a control point is not a finite position");
        else Log::Error("Spline '" + name() + "': needs at least two control points, has " + std::to_string(t.world.size()));
        return;
    }
    const int segs = segmentCount();
    const int S = t.samples;
    t.pos.reserve(static_cast<size_t>(segs * S + 1));
    t.dist.reserve(static_cast<size_t>(segs * S + 1));
    for (int s = 0; s < segs; ++s) {
        glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
        // Later segments skip k = 0, since that sample is the previous segment's last. Sample k of
        // segment s therefore sits at index s * S + k: with S = 16, segment 2 starts at 32.
        for (int k = (s == 0 ? 0 : 1); k <= S; ++k) {
            const glm::vec3 p = CurvePoint(s, static_cast<float>(k) / static_cast<float>(S));
            if (!t.pos.empty()) t.length += glm::distance(t.pos.back(), p);
            t.pos.push_back(p);
            t.dist.push_back(t.length);
        }
        // Includes the shared start sample that the loop above skipped, so the box encloses every
        // polyline piece of the segment.
        for (int k = 0; k <= S; ++k) {
            const glm::vec3& p = t.pos[static_cast<size_t>(s * S + k)];
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        t.boxMin.push_back(lo);
        t.boxMax.push_back(hi);
    }
}

bool Spline::isValid() const {
    EnsureBuilt();
    return m_Table.valid;
}

double Spline::CalculateLength() const {
    EnsureBuilt();
    return m_Table.length;
}

// Passes through control point s at t = 0 and the next one at t = 1. The index s must be below
// segmentCount(); the modulo joins the last point to the first on a closed spline.
glm::vec3 Spline::CurvePoint(int s, float t) const {
    const auto& w = m_Table.world;
    const int n = static_cast<int>(w.size());
    const glm::vec3 p1 = w[static_cast<size_t>(s)].position;
    const glm::vec3 p2 = w[static_cast<size_t>((s + 1) % n)].position;
    if (m_Type == Type::Linear) return p1 + (p2 - p1) * t;
    const bool closed = m_Closed && n > 2;
    // Open ends continue straight, so a two-point spline is a straight line.
    const glm::vec3 p0 = s > 0 || closed ? w[static_cast<size_t>((s - 1 + n) % n)].position : 2.0f * p1 - p2;
    // For two points at 0 and 10 the outer points become -10 and 20, the t2 and t3 terms cancel,
    // and t = 0.5 gives 5.
    const glm::vec3 p3 = s + 2 < n || closed ? w[static_cast<size_t>((s + 2) % n)].position : 2.0f * p2 - p1;
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 + (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}

glm::vec3 Spline::CurveNormal(int s, float t) const {
    const auto& w = m_Table.world;
    const int n = static_cast<int>(w.size());
    const glm::vec3 a = w[static_cast<size_t>(s)].normal, b = w[static_cast<size_t>((s + 1) % n)].normal;
    const glm::vec3 u = a + (b - a) * t;
    const float l = glm::length(u);
    // Opposite normals cancel out midway; the start normal is used there instead of dividing by
    // zero.
    return l > 1e-6f ? u / l : a;
}

SplineSample Spline::SampleAt(int s, float t) const {
    SplineSample out;
    out.position = CurvePoint(s, t);
    // Tangent from a small central difference, falling back to the chord.
    const float h = 1e-3f;
    // The clamps keep both points inside this segment, so at t = 0 or t = 1 the difference is
    // one-sided.
    glm::vec3 d = CurvePoint(s, std::min(1.0f, t + h)) - CurvePoint(s, std::max(0.0f, t - h));
    if (glm::dot(d, d) < 1e-16f) {
        const auto& w = m_Table.world;
        d = w[static_cast<size_t>((s + 1) % w.size())].position - w[static_cast<size_t>(s)].position;
    }
    // If the chord is zero too, as with coinciding control points, forward falls back to Z.
    out.forward = glm::dot(d, d) > 1e-16f ? glm::normalize(d) : glm::vec3(0, 0, 1);
    out.up = CurveNormal(s, t);
    // Keep up at right angles to forward.
    glm::vec3 up = out.up - out.forward * glm::dot(out.up, out.forward);
    // When the normal lies along forward nothing is left to normalize, and up stays as it was.
    if (glm::dot(up, up) > 1e-12f) out.up = glm::normalize(up);
    out.percent = PercentAt(s, t);
    return out;
}

// Converts a segment and t to a fraction of length by interpolating between table entries. With 16
// samples, segment 2 at t = 0.5 gives g = 40, so the result is dist[40] over the whole length.
double Spline::PercentAt(int s, float t) const {
    const Table& tb = m_Table;
    if (tb.length <= 0) return 0;
    const double g = (static_cast<double>(s) + std::clamp(t, 0.0f, 1.0f)) * tb.samples;
    const size_t i = std::min(static_cast<size_t>(g), tb.dist.size() - 1);
    const double frac = g - static_cast<double>(i);
    // The last sample has no successor to interpolate towards.
    const double d = i + 1 < tb.dist.size() ? tb.dist[i] + (tb.dist[i + 1] - tb.dist[i]) * frac : tb.dist[i];
    return std::clamp(d / tb.length, 0.0, 1.0);
}

// Works by length, not by t, so equal steps in percent cover nearly equal distances however the
// control points are spaced.
SplineSample Spline::Evaluate(double percent) const {
    EnsureBuilt();
    const Table& tb = m_Table;
    if (!tb.valid) {
        SplineSample s;
        // An invalid spline still gives a usable place: its first control point, or else the
        // object's own position, with default axes.
        if (!tb.world.empty() && std::isfinite(tb.world[0].position.x)) s.position = tb.world[0].position;
        else if (transform()) s.position = transform()->position();
        return s;
    }
    // clamp would let NaN through; infinities also become 0 here.
    if (!std::isfinite(percent)) percent = 0;
    percent = std::clamp(percent, 0.0, 1.0);
    const int segs = segmentCount();
    if (tb.length <= 0) return SampleAt(0, 0);
    const double d = percent * tb.length;
    // Finds the last sample at or before d, which steps over zero-length intervals. At d = length
    // that is the final sample, so the cap below moves back one to keep i + 1 in range, and frac
    // becomes 1.
    auto it = std::upper_bound(tb.dist.begin(), tb.dist.end(), d);
    size_t i = it == tb.dist.begin() ? 0 : static_cast<size_t>(it - tb.dist.begin()) - 1;
    i = std::min(i, tb.dist.size() - 2);
    const double span = tb.dist[i + 1] - tb.dist[i];
    const double frac = span > 0 ? std::clamp((d - tb.dist[i]) / span, 0.0, 1.0) : 0.0;
    // Back from table index to curve parameter: i = 20 and frac = 0.5 with 16 samples give
    // 1.28125, meaning segment 1 at t = 0.28125. At the very end g equals segs, which the min
    // turns into the last segment at t = 1.
    const double g = (static_cast<double>(i) + frac) / tb.samples;
    int s = std::min(static_cast<int>(g), segs - 1);
    const float t = static_cast<float>(std::clamp(g - s, 0.0, 1.0));
    SplineSample out = SampleAt(s, t);
    // Returns the clamped input instead of the value SampleAt worked out from the table, so
    // percent doesn't drift by rounding.
    out.percent = percent;
    return out;
}

// Searches the sampled polyline first, then refines on the curve. Distances are compared squared
// throughout.
SplineSample Spline::Project(const glm::vec3& q) const {
    EnsureBuilt();
    const Table& tb = m_Table;
    if (!tb.valid) return Evaluate(0);
    const int segs = segmentCount();
    const int S = tb.samples;
    float best = std::numeric_limits<float>::max();
    int bestIdx = 0;
    float bestU = 0;
    // Squared distance to a segment's box, 0 inside it. No polyline piece in the box can be
    // nearer, which is what lets whole segments be skipped.
    auto boxDist = [&](int s) {
        const glm::vec3 c = glm::clamp(q, tb.boxMin[static_cast<size_t>(s)], tb.boxMax[static_cast<size_t>(s)]);
        const glm::vec3 dc = q - c;
        return glm::dot(dc, dc);
    };
    auto scan = [&](int s) {
        for (int k = 0; k < S; ++k) {
            const size_t i = static_cast<size_t>(s * S + k);
            const glm::vec3 a = tb.pos[i], ab = tb.pos[i + 1] - a;
            const float len2 = glm::dot(ab, ab);
            const float u = len2 > 0 ? std::clamp(glm::dot(q - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
            const glm::vec3 dv = q - (a + ab * u);
            const float d2 = glm::dot(dv, dv);
            if (d2 < best) {
                best = d2;
                bestIdx = static_cast<int>(i);
                bestU = u;
            }
        }
    };
    // Start from the segment with the nearest box, so the others are mostly skipped.
    int first = 0;
    float firstDist = std::numeric_limits<float>::max();
    for (int s = 0; s < segs; ++s) {
        const float d = boxDist(s);
        if (d < firstDist) {
            firstDist = d;
            first = s;
        }
    }
    scan(first);
    for (int s = 0; s < segs; ++s)
        if (s != first && boxDist(s) <= best) scan(s);
    // An answer at either end of the table is kept exactly; the search below would only close in
    // on it.
    const bool atEnd = (bestIdx == 0 && bestU == 0.0f) || (bestIdx == segs * S - 1 && bestU == 1.0f);
    double g = (bestIdx + static_cast<double>(bestU)) / S;
    if (m_Type == Type::CatmullRom && !atEnd) {
        // Refine on the curve itself around the polyline's answer.
        double lo = std::max(0.0, g - 1.0 / S), hi = std::min(static_cast<double>(segs), g + 1.0 / S);
        auto at = [&](double x) {
            // x = segs belongs to the last segment at t = 1, not to a segment past the end.
            const int s = std::min(static_cast<int>(x), segs - 1);
            const glm::vec3 dv = q - CurvePoint(s, static_cast<float>(x - s));
            return glm::dot(dv, dv);
        };
        // Ternary search: each round drops the third next to the worse probe. Twelve rounds shrink
        // the window to under 1% of its width, for 16 samples from 0.125 of a segment to about
        // 0.001. It relies on the window holding a single minimum.
        for (int it = 0; it < 12; ++it) {
            const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
            if (at(m1) < at(m2)) hi = m2;
            else lo = m1;
        }
        g = (lo + hi) * 0.5;
    }
    const int s = std::min(static_cast<int>(g), segs - 1);
    return SampleAt(s, static_cast<float>(std::clamp(g - s, 0.0, 1.0)));
}

// On a length of 50, going 5 backward from 0.2 gives 0.1. A negative distance goes the other way.
// It stops at the ends and ignores junctions, unlike SplineFollower::Move.
double Spline::Travel(double from, float distance, Direction dir) const {
    const double len = CalculateLength();
    if (len <= 0) return std::clamp(from, 0.0, 1.0);
    const double sign = dir == Direction::Forward ? 1.0 : -1.0;
    return std::clamp(from + sign * distance / len, 0.0, 1.0);
}

double Spline::GetPointPercent(int index) const {
    EnsureBuilt();
    if (!m_Table.valid || index < 0 || index >= static_cast<int>(m_Table.world.size())) return 0;
    // The last point of an open spline starts no segment, so it is the end of the track. On a
    // closed spline each point starts one.
    if (index >= segmentCount()) return 1.0;
    return PercentAt(index, 0.0f);
}

// The first match with branches wins. The pointer leads into m_Junctions, so it lasts only until
// that vector changes.
const SplineJunction* Spline::GetJunction(int pointIndex) const {
    for (const SplineJunction& j : m_Junctions)
        if (j.m_PointIndex == pointIndex && !j.m_Branches.empty()) return &j;
    return nullptr;
}

} // namespace eng
