/*
 * Checks curves through control points and an object that travels along them. A spline turns a
 * percent from 0 to 1 into a position by distance along the track, and a follower moves its
 * percent by speed and frame time, then places its object there. At a junction the follower asks a
 * selector on its own object which branch to take and carries the rest of the move onto the new
 * track.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/spline/Spline.h"
#include "platform/spline/SplineFollower.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

struct Splines : ::testing::Test {
    TestRuntime t;
    // Gives every point the same second vector, (0, 1, 0), so tests describe a track by positions
    // alone.
    Spline* Make(const char* name, std::vector<glm::vec3> pts, Spline::Type type = Spline::Type::CatmullRom) {
        auto* s = GameObject::Create(name)->AddComponent<Spline>();
        std::vector<SplinePoint> p;
        for (auto& v : pts) p.push_back({v, {0, 1, 0}});
        s->m_Type = type;
        s->SetPoints(p);
        return s;
    }
};

// Picks a fixed branch, like a level's connection choice.
struct PickBranch : JunctionSelector {
    int index = 0;
    // Counts the questions, so a test can tell a junction passed once from one that was asked
    // about again or skipped.
    int asked = 0;
    int SelectConnectedControlPoint(SplineFollower&, const SplineJunction&, int) override {
        ++asked;
        return index;
    }
};

} // namespace

TEST_F(Splines, ArcLengthEvaluationAndNearestPoint) {
    // A bent track: uneven control spacing must not bend the percent-to-distance mapping.
    Spline* s = Make("Track", {{0, 0, 0}, {0, 0, 10}, {0, 0, 40}, {30, 0, 70}});
    const double len = s->CalculateLength();
    // No curve through the points is shorter than the straight lines between them: 10 + 30 + 30√2,
    // about 82.4. The half unit leaves room for measuring by samples.
    EXPECT_GT(len, 40 + 30 * std::sqrt(2.0) - 0.5);
    for (double p : {0.0, 0.1, 0.33, 0.5, 0.9}) {
        // Equal steps of percent are equal steps of distance.
        const glm::vec3 a = s->EvaluatePosition(p), b = s->EvaluatePosition(p + 0.01);
        // The straight distance stands in for the distance along the track, which is slightly
        // longer in a bend, hence the 3 percent of slack.
        EXPECT_NEAR(glm::distance(a, b), 0.01 * len, 0.01 * len * 0.03) << p;
    }
    EXPECT_EQ(s->EvaluatePosition(0), glm::vec3(0, 0, 0));
    EXPECT_NEAR(glm::distance(s->EvaluatePosition(1), glm::vec3(30, 0, 70)), 0.0f, 1e-3f);
    // The percent of a control point depends on distance, not on its index: point 1 lies 10 units
    // along, not a third of the way.
    EXPECT_NEAR(s->GetPointPercent(1) * len, 10.0, 0.05);

    // Orientation follows the track: forward along +z at the start, up stays up.
    const SplineSample start = s->Evaluate(0.05);
    EXPECT_NEAR(start.forward.z, 1.0f, 1e-3f);
    const glm::quat q = start.rotation();
    EXPECT_NEAR(glm::dot(q * glm::vec3(0, 0, 1), start.forward), 1.0f, 1e-4f);
    EXPECT_NEAR((q * glm::vec3(0, 1, 0)).y, 1.0f, 1e-3f);

    // Nearest point: a point beside the track projects back to the same percent.
    for (double p : {0.02, 0.2, 0.45, 0.7, 0.97}) {
        const SplineSample on = s->Evaluate(p);
        const glm::vec3 beside = on.position + on.right() * 2.0f;
        const SplineSample near = s->Project(beside);
        EXPECT_NEAR(near.percent, p, 2e-3) << p;
        EXPECT_NEAR(glm::distance(near.position, on.position), 0.0f, 0.05f) << p;
    }
    EXPECT_NEAR(s->Project({0, 0, -50}).percent, 0.0, 1e-9) << "before the start clamps to the start";
}

TEST_F(Splines, TooFewPointsIsOneErrorAndNoCrash) {
    Spline* s = Make("Stub", {{1, 2, 3}});
    EXPECT_FALSE(s->isValid());
    EXPECT_EQ(s->CalculateLength(), 0.0);
    EXPECT_EQ(s->EvaluatePosition(0.5), glm::vec3(1, 2, 3));
    EXPECT_EQ(s->Project({9, 9, 9}).position, glm::vec3(1, 2, 3));
    // The calls above all met the same fault, yet it is reported once. The follower below must not
    // add a second line, even over several frames.
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_EQ(t.errors[0], "Spline 'Stub': needs at least two control points, has 1");

    auto* f = GameObject::Create("Runner")->AddComponent<SplineFollower>();
    f->spline(s);
    f->followSpeed(5);
    t.Frames(3);
    EXPECT_EQ(f->percent(), 0.0);
    EXPECT_EQ(t.errors.size(), 1u);
}

TEST_F(Splines, FollowerMovesAtWorldSpeedAndReversesAtOnce) {
    Spline* s = Make("Track", {{0, 0, 0}, {0, 0, 100}});
    auto* go = GameObject::Create("Runner");
    auto* f = go->AddComponent<SplineFollower>();
    f->spline(s);
    f->followSpeed(4);
    f->offsetRadius(1.5f);
    t.Frames(1, 0.0f); // first frame without time
    t.Frames(60);
    // Sixty frames of 1/60 second make one second, so 4 of the 100 units are covered, which is
    // 0.04.
    EXPECT_NEAR(f->percent(), 0.04, 1e-6) << "4 units per second on 100 units";
    EXPECT_NEAR(go->transform()->position().z, 4.0f, 1e-4f);
    EXPECT_NEAR(go->transform()->position().x, 1.5f, 1e-5f) << "offset to the track's right";

    int ends = 0;
    f->onEndReached = [&] { ++ends; };
    f->direction(Spline::Direction::Backward);
    t.Frames(1);
    // The very first frame after the turn already moves back by 4/60 of a unit, from 0.04 to about
    // 0.03933, with no frame lost to turning.
    EXPECT_NEAR(f->percent(), 0.04 - 4.0 / 60 / 100, 1e-7);
    t.Frames(59);
    EXPECT_NEAR(f->percent(), 0.0, 1e-6);
    t.Frames(10);
    EXPECT_EQ(f->percent(), 0.0) << "clamped at the start";
    EXPECT_EQ(ends, 1) << "the end is reported once per arrival";

    f->percent(0.5);
    EXPECT_NEAR(go->transform()->position().z, 50.0f, 1e-3f) << "setting the percent places the object at once";
    f->followSpeed(0);
    t.Frames(5);
    EXPECT_EQ(f->percent(), 0.5);
}

TEST_F(Splines, JunctionAsksTheSelectorAndSwitchesTrack) {
    Spline* main = Make("Main", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, Spline::Type::Linear);
    Spline* side = Make("Side", {{5, 0, 0}, {5, 0, 10}, {5, 0, 30}}, Spline::Type::Linear);
    SplineJunction j;
    j.m_PointIndex = 1;
    j.m_Branches = {{nullptr, 1}, {side, 1}};
    main->m_Junctions.push_back(j);
    auto* go = GameObject::Create("Runner");
    auto* f = go->AddComponent<SplineFollower>();
    // The selector is never handed to the follower, which has to find it among the components of
    // the same object.
    auto* pick = go->AddComponent<PickBranch>();
    pick->index = 1;
    f->spline(main);
    f->percent(0.45); // 9 units along
    // One unit of the move reaches the junction at 10. The other starts at point 1 of the side
    // track, (5, 0, 10), and ends at z 11. The rest is carried as distance, since the tracks
    // differ in length, 20 against 30 units.
    f->Move(2); // through the junction at 10, one unit onto the side track
    EXPECT_EQ(pick->asked, 1);
    EXPECT_EQ(f->spline(), side);
    EXPECT_NEAR(go->transform()->position().z, 11.0f, 1e-4f);
    EXPECT_NEAR(go->transform()->position().x, 5.0f, 1e-4f);

    // A branch index the junction does not have: one error, the follower stays on its track.
    f->spline(main);
    f->percent(0.45);
    pick->index = 7;
    f->Move(2);
    // The move is still completed on the old track, 9 + 2 = 11, so a wrong answer does not stop
    // the follower at the junction.
    EXPECT_EQ(f->spline(), main);
    EXPECT_NEAR(go->transform()->position().z, 11.0f, 1e-4f);
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_NE(t.errors[0].find("has no branch 7 (it has 2)"), std::string::npos) << t.errors[0];
}
