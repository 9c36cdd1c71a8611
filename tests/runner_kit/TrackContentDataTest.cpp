/*
 * Checks the data a track is made from: the lists of groups and scenery, the snapping of objects
 * onto a spline, and the generator's view of the groups in a level. List tests seed the shared
 * random generator, so a shuffled order can be repeated and compared. Placement tests build groups
 * of detectors, let them find their nearest point on a track, and compare positions with the
 * captured offsets. The last test loads the same kinds of data from written JSON files instead of
 * building them in code.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/assets/Resources.h"
#include "platform/base/Random.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/spline/Spline.h"
#include "runner_kit/RunnerDifficultyData.h"
#include "runner_kit/RunnerEnvironmentData.h"
#include "runner_kit/RunnerGenerator.h"
#include "support/TestRuntime.h"

using namespace Vantorix::RunnerGenerator;
using testing_support::TestRuntime;

namespace {

struct TrackContent : ::testing::Test {
    TestRuntime t{"track_content"};

    // A group of one detector per given local x, built in code.
    RunnerObjectGroup* Group(const std::string& name, const std::vector<float>& xs, float y = 0.25f) {
        auto* root = eng::GameObject::Create(name);
        auto* group = root->AddComponent<RunnerObjectGroup>();
        for (float x : xs) {
            auto* o = eng::GameObject::Create("Object", root->transform());
            o->transform()->localPosition({x, y, 0});
            o->AddComponent<NearestPointDetector>();
        }
        // The group's own object list is not filled here. It is gathered when a test calls
        // SyncObjectsToVolume or AddObjectsToList.
        return group;
    }
    // The curve type is set before the points, so the track is laid out with the type asked for.
    // The points are taken by value and moved on.
    eng::Spline* Track(std::vector<eng::SplinePoint> points, eng::Spline::Type type) {
        auto* s = eng::GameObject::Create("Track")->AddComponent<eng::Spline>();
        s->m_Type = type;
        s->SetPoints(std::move(points));
        return s;
    }
};

} // namespace

TEST_F(TrackContent, GroupListMixesTiersByRateOrKeepsTheOrderedList) {
    auto* data = eng::Resources::CreateInstance<RunnerDifficultyData>("Difficulty");
    std::vector<RunnerObjectGroup*> easy = {Group("E1", {0}), Group("E2", {0}), Group("E3", {0})};
    std::vector<RunnerObjectGroup*> medium = {Group("M1", {0}), Group("M2", {0})};
    for (auto* g : easy) data->m_EasyGroups.emplace_back(g);
    for (auto* g : medium) data->m_MediumGroups.emplace_back(g);
    data->m_HardGroups.emplace_back(Group("H1", {0}));

    struct Case {
        int easy, medium, hard;
        std::map<std::string, int> expected; // group name -> times in the list
    };
    // A rate is how many times each group of its tier is listed. Rates 2, 1 and 0 with three easy
    // and two medium groups give 3 * 2 + 2 * 1 = 8 entries. A negative rate counts as 0.
    const std::vector<Case> cases = {
        {2, 1, 0, {{"E1", 2}, {"E2", 2}, {"E3", 2}, {"M1", 1}, {"M2", 1}}},
        {0, 0, 3, {{"H1", 3}}},
        {-4, 0, 0, {}},
        {0, 1000, 0, {{"M1", 100}, {"M2", 100}}}, // held at the largest rate an author can set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.easy << "/" << c.medium << "/" << c.hard);
        data->m_EasyGroupRate = c.easy;
        data->m_MediumGroupRate = c.medium;
        data->m_HardGroupRate = c.hard;
        std::map<std::string, int> got;
        for (const auto& g : data->GetGroupList()) ++got[g->gameObject()->name()];
        EXPECT_EQ(got, c.expected);
    }

    // The mix is shuffled with the shared generator: the same seed, the same order.
    data->m_EasyGroupRate = 2;
    data->m_MediumGroupRate = 1;
    data->m_HardGroupRate = 0;
    // Each call asks for a new list and so draws from the shared generator again. The seed must
    // therefore be set before each call that is to be compared.
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& g : data->GetGroupList()) out.push_back(g->gameObject()->name());
        return out;
    };
    eng::Random::Seed(7);
    const std::vector<std::string> first = names();
    eng::Random::Seed(7);
    EXPECT_EQ(names(), first);
    // This is the order the eight entries would have without a shuffle: the easy groups twice
    // over, then the medium ones.
    EXPECT_NE(first, (std::vector<std::string>{"E1", "E2", "E3", "E1", "E2", "E3", "M1", "M2"})) << "not shuffled";

    // Ordered: the asset's own list, unchanged and shared with the caller.
    data->m_PlacementOrder = PlacementOrder::Ordered;
    data->m_OrderedGroup = {medium[1], easy[0]};
    // The reference is to the asset's own list, so removing an entry through it shortens the asset
    // from two groups to one. Code that wants to change the result of an ordered asset must copy
    // it first.
    auto& ordered = data->GetGroupList();
    EXPECT_EQ(&ordered, &data->m_OrderedGroup);
    ordered.pop_back();
    EXPECT_EQ(data->m_OrderedGroup.size(), 1u);
}

TEST_F(TrackContent, EnvironmentListIsANewShuffledCopyOfEveryTemplate) {
    auto* data = eng::Resources::CreateInstance<RunnerEnvironmentData>("Scenery");
    for (const char* n : {"Tree", "Rock", "Bush", "House", "Fence"}) data->m_EnvironmentTemplates.emplace_back(eng::GameObject::Create(n));
    // A copy made before the call, since a shuffle in place would otherwise change both sides of
    // the comparison.
    const auto before = data->m_EnvironmentTemplates;
    eng::Random::Seed(3);
    const auto list = data->GetObjectList();
    eng::Random::Seed(3);
    EXPECT_EQ(data->GetObjectList(), list);
    EXPECT_EQ(data->m_EnvironmentTemplates, before) << "the asset's own list keeps its order";
    EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), before.begin(), before.end()));
    // The permutation check would pass for an unshuffled list too, so the order must also differ.
    // With the seed fixed, the outcome is the same on each run.
    EXPECT_NE(list, before);
}

TEST_F(TrackContent, GroupSnapsOntoAStraightTrackOnceAndRecapturesWhenItGrows) {
    eng::Spline* track = Track({{{0, 0, 0}}, {{0, 0, 100}}}, eng::Spline::Type::Linear);
    RunnerObjectGroup* group = Group("Row", {-1, 0, 1});
    // The group stands off the track at x 0.3 and y 2. The objects must still end up at x -1, 0
    // and 1 and y 0.75, which shows that the snap uses the track point plus the offset and drops
    // the group's own distance from the track.
    group->transform()->position({0.3f, 2.0f, 40.0f});

    group->SyncObjectsToVolume(*track, 0.5f);
    ASSERT_EQ(group->m_Objects.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const eng::Transform* o = group->m_Objects[static_cast<size_t>(i)]->transform();
        const glm::vec3 p = o->position();
        EXPECT_NEAR(p.x, -1.0f + static_cast<float>(i), 1e-4f);
        // The object's captured height of 0.25 and the 0.5 passed to the call add up to 0.75 above
        // the track.
        EXPECT_NEAR(p.y, 0.25f + 0.5f, 1e-4f);
        EXPECT_NEAR(p.z, 40.0f, 1e-3f);
        EXPECT_NEAR(glm::dot(o->rotation() * glm::vec3(0, 0, 1), glm::vec3(0, 0, 1)), 1.0f, 1e-4f) << "faces along the track";
    }
    // Snapping again keeps the captured offsets: nothing adds up.
    group->SyncObjectsToVolume(*track, 0.5f);
    // The second snap starts from the kept offset of -1 and not from the place the first one gave
    // the object, so the position is the same again.
    EXPECT_NEAR(group->m_Objects[0]->transform()->position().x, -1.0f, 1e-4f);
    EXPECT_NEAR(group->m_Objects[0]->m_OffsetPos.x, -1.0f, 1e-6f);

    // A fourth object: every offset is taken again from the current local positions.
    auto* extra = eng::GameObject::Create("Object", group->transform());
    extra->transform()->localPosition({2, 0, 0});
    extra->AddComponent<NearestPointDetector>();
    // The list grows from three to four here, and that makes the group capture offsets anew, also
    // for the objects it already had. A snap moves objects, so their local positions may by now
    // differ from those they were built with.
    group->AddObjectsToList();
    ASSERT_EQ(group->m_Objects.size(), 4u);
    EXPECT_NEAR(group->m_Objects[0]->m_OffsetPos.x, group->m_Objects[0]->transform()->localPosition().x, 1e-6f);
    EXPECT_NEAR(group->m_Objects[3]->m_OffsetPos.x, 2.0f, 1e-6f);

    // Inactive detectors do not count.
    extra->SetActive(false);
    group->AddObjectsToList();
    EXPECT_EQ(group->m_Objects.size(), 3u);
}

TEST_F(TrackContent, DetectorOnACurvedTrackSitsAtTheNearestPointFacingTheCurve) {
    eng::Spline* track = Track({{{0, 0, 0}}, {{0, 0, 20}}, {{10, 0, 30}}, {{20, 0, 30}}}, eng::Spline::Type::CatmullRom);
    auto* o = eng::GameObject::Create("Coin");
    auto* d = o->AddComponent<NearestPointDetector>();
    // Three different values tell the axes apart. The 9 in z would move the object far from the
    // curve if it were used.
    d->m_OffsetPos = {0.5f, 1.0f, 9.0f};
    o->transform()->position({4, 3, 27});
    // The expected point is found separately, from the same starting position, so the test does
    // not depend on the exact shape of the curve.
    const eng::SplineSample nearest = track->Project({4, 3, 27});
    d->DetectPoint(*track, 0.25f);
    const glm::vec3 p = o->transform()->position();
    // The offset is added along the world axes and is not turned with the track: x grows by 0.5
    // even where the curve bends. The height is the offset's 1 plus the 0.25 passed in.
    EXPECT_NEAR(p.x, nearest.position.x + 0.5f, 1e-4f);
    EXPECT_NEAR(p.y, nearest.position.y + 1.25f, 1e-4f);
    EXPECT_NEAR(p.z, nearest.position.z, 1e-4f) << "the offset's z is not used";
    const glm::vec3 forward = o->transform()->rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(glm::dot(forward, nearest.forward), 1.0f, 1e-3f);
    // On a straight stretch along z the forward x would be 0, so this makes sure that the nearest
    // point really lies in the bend.
    EXPECT_GT(forward.x, 0.2f) << "turned with the curve";
}

TEST_F(TrackContent, GeneratorListsTheActiveGroupsUnderItsLevelContainer) {
    auto* gen = eng::GameObject::Create("Generator")->AddComponent<RunnerGenerator>();
    // Despite its name this is a call. It is made again below, after the container and the groups
    // are in place, and its answer follows those changes.
    EXPECT_TRUE(gen->m_SpawnedGroups().empty()) << "no container, no groups";
    auto* container = eng::GameObject::Create("Level");
    gen->m_LevelContainer = container;
    RunnerObjectGroup* a = Group("A", {0});
    RunnerObjectGroup* b = Group("B", {0});
    a->transform()->SetParent(container->transform());
    b->transform()->SetParent(container->transform());
    // B stays under the container but is switched off, so the list holds A alone.
    b->gameObject()->SetActive(false);
    EXPECT_EQ(gen->m_SpawnedGroups(), (std::vector<RunnerObjectGroup*>{a}));
}

TEST_F(TrackContent, DifficultyFromContentNamesGroupTemplatesAndHoldsWildRates) {
    // The template is a group object with two detector children at x -1 and 1. The difficulty
    // asset names it by path, and loading turns that path into a group.
    t.Write("templates/Groups/Pair.template.json",
            R"({"objects": [{"id": 0, "components": [{"type": "RunnerObjectGroup"}]},
                            {"id": 1, "parent": 0, "position": [-1, 0, 0], "components": [{"type": "NearestPointDetector"}]},
                            {"id": 2, "parent": 0, "position": [1, 0, 0], "components": [{"type": "NearestPointDetector"}]}]})");
    t.Write("Resources/Tracks/Easy.asset.json",
            R"({"type": "RunnerDifficultyData", "fields": {"m_EasyGroupRate": 250, "m_EasyGroups": [{"template": "Groups/Pair"}]}})");
    // The files were written after the runtime had started, so resources are scanned again before
    // the asset is loaded by its path.
    eng::Resources::Rescan();
    auto* data = eng::Resources::Load<RunnerDifficultyData>("Tracks/Easy");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->m_EasyGroups.size(), 1u);
    ASSERT_TRUE(data->m_EasyGroups[0]);
    // The group comes from a template, so its objects are gathered by hand here to show that both
    // children were loaded with it.
    data->m_EasyGroups[0]->AddObjectsToList();
    EXPECT_EQ(data->m_EasyGroups[0]->m_Objects.size(), 2u);
    // One easy group at a rate of 250, held at 100, is listed 100 times. The cut is also reported
    // once, naming the asset, the field and the value.
    EXPECT_EQ(data->GetGroupList().size(), 100u);
    ASSERT_EQ(t.warnings.size(), 1u);
    EXPECT_NE(t.warnings[0].find("Tracks/Easy: m_EasyGroupRate 250 is above 100"), std::string::npos) << t.warnings[0];
}
