#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/serialize/EnumInfo.h"

namespace eng {

class Spline;

struct SplinePoint {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f}; // the track's up at this point
    template <class V>
    void Fields(V& v) {
        v("position", position);
        v("normal", normal);
    }
};

// A place where the track connects to other control points (on this or other splines).
struct JunctionBranch {
    Ref<Spline> m_Spline; // null: this spline
    int m_PointIndex = 0;
    template <class V>
    void Fields(V& v) {
        v("m_Spline", m_Spline);
        v("m_PointIndex", m_PointIndex);
    }
};
struct SplineJunction {
    int m_PointIndex = 0; // the control point of this spline where the junction sits
    std::vector<JunctionBranch> m_Branches;
    template <class V>
    void Fields(V& v) {
        v("m_PointIndex", m_PointIndex);
        v("m_Branches", m_Branches);
    }
};

struct SplineSample {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 right() const { return glm::normalize(glm::cross(up, forward)); }
    glm::quat rotation() const;
    double percent = 0;
};

// A track through control points (Catmull-Rom or straight segments) with an arc-length table,
// so that a relative position (percent, 0..1) is a fraction of the length travelled.
class Spline : public Component {
public:
    enum class Type { CatmullRom, Linear };
    enum class Space { World, Local };
    enum class Direction { Forward = 0, Backward = 1 };

    std::vector<SplinePoint> m_Points;
    Type m_Type = Type::CatmullRom;
    Space m_Space = Space::World;
    bool m_Closed = false;
    int m_SamplesPerSegment = 16;
    std::vector<SplineJunction> m_Junctions;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("m_Points", m_Points);
        v("m_Type", m_Type);
        v("m_Space", m_Space);
        v("m_Closed", m_Closed);
        v("m_SamplesPerSegment", m_SamplesPerSegment);
        v("m_Junctions", m_Junctions);
    }
    bool takesFrameHooks() const override { return false; }
    void OnSettingsEdited() override { Rebuild(); }

    // Changing points through these keeps the tables up to date.
    void SetPoints(std::vector<SplinePoint> points);
    void SetPoint(int index, const SplinePoint& p);
    int pointCount() const { return static_cast<int>(m_Points.size()); }
    // Call after editing the fields directly.
    void Rebuild();

    // False (with one logged error per build) for a spline with fewer than two points.
    bool isValid() const;
    double CalculateLength() const;
    SplineSample Evaluate(double percent) const;
    glm::vec3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }
    // The nearest point of the track to a world point, with its percent.
    SplineSample Project(const glm::vec3& worldPoint) const;
    double Travel(double fromPercent, float distance, Direction direction = Direction::Forward) const;
    // Percent of a control point.
    double GetPointPercent(int index) const;
    const SplineJunction* GetJunction(int pointIndex) const;

private:
    void EnsureBuilt() const;
    glm::vec3 CurvePoint(int segment, float t) const;
    glm::vec3 CurveNormal(int segment, float t) const;
    int segmentCount() const;
    SplineSample SampleAt(int segment, float t) const;
    double PercentAt(int segment, float t) const;

    struct Table {
        bool built = false;
        bool valid = false;
        glm::mat4 matrix{1.0f};
        std::vector<SplinePoint> world; // control points in world space
        std::vector<glm::vec3> pos; // samples, (segments * S + 1)
        std::vector<double> dist; // cumulative length at each sample
        std::vector<glm::vec3> boxMin, boxMax; // per segment
        double length = 0;
        int samples = 16;
    };
    mutable Table m_Table;
};
ENG_ENUM_NAMES(Spline::Type, CatmullRom, Linear)
ENG_ENUM_NAMES(Spline::Space, World, Local)
ENG_ENUM_NAMES(Spline::Direction, Forward, Backward)

} // namespace eng
