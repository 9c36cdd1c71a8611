/*
 * Builds small levels from description files and checks what the level builder writes or refuses.
 * The fixture copies the game's assets into a scratch folder and adds one valid level; a test
 * edits the JSON, saves it and calls BuildLevel, or runs the command line tool, on that folder.
 * Accepted scenes are read as text or loaded into a runtime, and refusals must name the file at
 * fault. A change to the description in memory counts only once WriteDescription has run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "LevelBuilder.h"
#include "platform/base/Log.h"
#include "platform/scene/Find.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/spline/Spline.h"
#include "runner/DynamicGateBase.h"
#include "runner/GateObstacle.h"
#include "runner_kit/RunnerGenerator.h"

namespace fs = std::filesystem;
using nlohmann::json;
using Vantorix::RunnerGenerator::RunnerGenerator;

namespace {

// A copy of the game's templates and data assets with one small level of its own: a 100 long
// track with four object spots before the merge area, a shielded gate (whose gates and barrier
// refer to each other) and a rope holder on them.
struct LevelBuilderFixture : ::testing::Test {
    fs::path dir;

    void SetUp() override {
        static std::atomic<int> n{0};
        dir = fs::temp_directory_path() / ("level-builder-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        const fs::path src(GAME_ASSETS_DIR);
        fs::create_directories(dir);
        for (const char* d : {"templates", "Resources", "levels", "audio"}) fs::copy(src / d, dir / d, fs::copy_options::recursive);
        fs::copy_file(src / "ProjectSettings.json", dir / "ProjectSettings.json");
        fs::create_directories(dir / "scenes");
        Write("Resources/Track/Difficulty/Tiny.asset.json",
              json{{"type", "RunnerDifficultyData"},
                   {"fields",
                    {{"m_PlacementOrder", "Ordered"},
                     {"m_OrderedGroup", {{{"template", "Groups/Easy/ShieldedGate"}}, {{"template", "Groups/Easy/HolderWeapon"}}}}}}});
        // The numbers can be worked out by hand: 10 steps of 10 make a 100 long track, and 10
        // object spots on it are 10 long each. The end spot 5 is not included, so groups may use
        // spots 1 to 4, from 10 to 50 along the track. The whole object is assigned anew, so no
        // earlier change lingers after a second SetUp.
        description = json{
            {"scene", "Tiny"},
            {"seed", 7},
            {"look", "Meadow"},
            {"generator",
             {{"m_PlatformSize", {6, 0.2}},
              {"m_ControlPointDistance", 10},
              {"m_LevelLength", 10},
              {"m_LevelDifficulty", {{"asset", "Track/Difficulty/Tiny"}}},
              {"m_TotalObjectSpot", 10},
              {"m_ObjectSpawnStartSpot", 1},
              {"m_ObjectSpawnEndSpot", 5},
              {"m_ObjectOffsetY", 0.25},
              {"m_EnvironmentData", {{"asset", "Track/Environments/Meadow"}}},
              {"m_TotalEnvironmentSpot", 3}}},
            {"exit",
             {{"gateRows",
               {{{"left", {{"type", "Range"}, {"start", 2}, {"add", 1}}}, {"right", {{"type", "Year"}, {"start", -5}, {"add", 1}}}}}}}}};
        WriteDescription();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void Write(const std::string& rel, const json& doc) {
        fs::create_directories((dir / rel).parent_path());
        std::ofstream(dir / rel) << doc.dump(1);
    }
    void WriteDescription() { Write("levels/Tiny.level.json", description); }
    fs::path Scene() const { return dir / "scenes/Tiny.scene.json"; }
    std::string Read(const fs::path& p) const {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    json description;
};

} // namespace

TEST_F(LevelBuilderFixture, SmallDescriptionBuildsASceneThatLoadsWithItsObjectsOnTheTrack) {
    ASSERT_EQ(levelbuilder::BuildLevel(dir.string(), "Tiny", false), "");
    const std::string first = Read(Scene());
    ASSERT_FALSE(first.empty());
    EXPECT_FALSE(fs::exists(Scene().string() + ".tmp"));
    ASSERT_EQ(levelbuilder::BuildLevel(dir.string(), "Tiny", false), "");
    EXPECT_EQ(Read(Scene()), first) << "same description and seed, same file";
    // With the last argument true the call tells whether the scene on disk still matches the
    // description. Nothing has changed since the last build, so it agrees here; below, the file
    // still comes from seed 7 while the description says 8.
    EXPECT_EQ(levelbuilder::BuildLevel(dir.string(), "Tiny", true), "");
    description["seed"] = 8; // other scenery
    WriteDescription();
    EXPECT_NE(levelbuilder::BuildLevel(dir.string(), "Tiny", true), "") << "a changed result is reported";

    eng::RuntimeOptions o;
    o.assetsDir = dir.string();
    eng::Log::SetQuiet(true);
    eng::Runtime rt(o);
    std::string error;
    ASSERT_TRUE(eng::Layers::LoadSettings((dir / "ProjectSettings.json").string(), &error)) << error;
    ASSERT_TRUE(eng::SceneManager::LoadScene("Tiny", eng::LoadSceneMode::Additive, &error)) << error;
    auto* gen = eng::FindObjectOfType<RunnerGenerator>();
    ASSERT_NE(gen, nullptr);
    ASSERT_NE(gen->m_Path.get(), nullptr);
    EXPECT_NEAR(gen->m_Path->CalculateLength(), 100.0, 1e-3);
    const auto groups = gen->m_SpawnedGroups();
    // Four spots shared by two groups give each a stretch of two, so they land on 1 and 1 + 2 = 3.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->m_AssignedSpot, 1);
    EXPECT_EQ(groups[1]->m_AssignedSpot, 3) << "two groups spread over four spots";
    for (auto* g : groups) {
        SCOPED_TRACE(g->gameObject()->name());
        const float z = g->transform()->position().z;
        // Spot n covers 10n up to 10(n + 1) along z: the group on spot 1 must lie in 10 to 20, the
        // one on spot 3 in 30 to 40.
        EXPECT_GE(z, 10.0f * float(g->m_AssignedSpot));
        EXPECT_LT(z, 10.0f * float(g->m_AssignedSpot + 1));
        ASSERT_GE(g->m_Objects.size(), 2u);
        for (auto& d : g->m_Objects) {
            ASSERT_NE(d.get(), nullptr);
            const glm::vec3 p = d->transform()->position();
            // The object's projection onto the path is the reference, so the checks measure just
            // the offset from the track: its own m_OffsetPos, plus the generator's m_ObjectOffsetY
            // of 0.25 in height.
            const glm::vec3 onTrack = gen->m_Path->Project(p).position;
            EXPECT_NEAR(p.x, onTrack.x + d->m_OffsetPos.x, 1e-3) << d->gameObject()->name();
            EXPECT_NEAR(p.y, onTrack.y + d->m_OffsetPos.y + 0.25f, 1e-3) << "raised by the object offset";
            EXPECT_NEAR(p.z, onTrack.z, 1e-3);
            EXPECT_LT(std::abs(p.x), 3.0f) << "on the track";
        }
    }
    // The shielded gate's references point at its own copies in the scene.
    auto barriers = eng::FindObjectsOfType<GateObstacle>(true);
    ASSERT_EQ(barriers.size(), 1u);
    // Walks from the barrier through its collider to the gate and back again. Both ends must be
    // the scene's own objects; a reference left pointing into the template would break the round
    // trip.
    auto* gate = barriers[0]->m_GateCollider->gameObject()->GetComponent<DynamicGateBase>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->_gateObstacle.get(), barriers[0]);
    EXPECT_EQ(gate->transform()->parent(), barriers[0]->transform()->parent());
    EXPECT_EQ(gen->m_SpawnedEnvironments.size(), 6u) << "three scenery spots, both sides";
    for (auto& s : gen->m_SpawnedEnvironments) EXPECT_GT(std::abs(s->transform()->position().x), 5.0f);
}

TEST_F(LevelBuilderFixture, BadDescriptionIsRefusedWithOneErrorAndNoSceneWritten) {
    // One way to spoil the valid level. `change` edits the files and must save them itself. The
    // error has to contain `file`, then `path` as a JSON pointer straight after it unless that is
    // empty, and also `says`.
    struct Case {
        const char* what;
        std::function<void(LevelBuilderFixture&)> change;
        std::string file, path; // what the error must name
        std::string says = ""; // and what it must say
    };
    // Makes a change that sets one generator field and saves the description. Key and value are
    // captured by copy because the returned function runs after this call has ended.
    const auto gen = [](const char* key, json v) {
        return [key, v](LevelBuilderFixture& f) {
            f.description["generator"][key] = v;
            f.WriteDescription();
        };
    };
    const Case cases[] = {
        {"a field of the wrong type", gen("m_LevelLength", "long"), "Tiny.level.json", "/generator/m_LevelLength"},
        {"an unknown generator field", gen("m_Bogus", 1), "Tiny.level.json", "/generator/m_Bogus"},
        {"a curve", gen("m_CurveMaxLimits", json::array({2, 0})), "Tiny.level.json", "/generator/m_CurveMaxLimits"},
        {"more groups than spots", gen("m_ObjectSpawnEndSpot", 2), "Tiny.level.json", "/generator/m_ObjectSpawnEndSpot"},
        {"a spot range past the track", gen("m_ObjectSpawnEndSpot", 11), "Tiny.level.json", "/generator/m_ObjectSpawnEndSpot"},
        {"a missing difficulty asset", gen("m_LevelDifficulty", json{{"asset", "Track/Difficulty/Nope"}}), "Tiny.level.json",
         "/generator/m_LevelDifficulty"},
        {"a track too short for the exit part", gen("m_LevelLength", 7), "Tiny.level.json", "/generator/m_LevelLength"},
        {"a runner start past the first group",
         [](LevelBuilderFixture& f) {
             // Lifting the frame's limit to 50 takes it out of play: the smaller of 12.5 and 50 is
             // 12.5, so the share decides the start.
             json frame = json::parse(f.Read(f.dir / "levels/Frame.frame.json"));
             frame["runnerStartMax"] = 50;
             f.Write("levels/Frame.frame.json", frame);
             // 1000 long: the frame's share alone would start the runner 12.5 along, past spot 0.
             f.description["generator"]["m_LevelLength"] = 100;
             // 100 spots on a 1000 long track keep each spot 10 long, as in the base level, so the
             // groups still fit and the runner's start is what fails.
             f.description["generator"]["m_TotalObjectSpot"] = 100;
             f.description["generator"]["m_ObjectSpawnStartSpot"] = 0;
             f.WriteDescription();
         },
         "Tiny.level.json", "/generator/m_ObjectSpawnStartSpot", "not before the first group"},
        {"a frame without the runner's farthest start",
         [](LevelBuilderFixture& f) {
             json frame = json::parse(f.Read(f.dir / "levels/Frame.frame.json"));
             frame["runnerStartMax"] = -1;
             f.Write("levels/Frame.frame.json", frame);
         },
         "Frame.frame.json", "/runnerStartMax"},
        {"a missing group template",
         [](LevelBuilderFixture& f) {
             f.Write("Resources/Track/Difficulty/Tiny.asset.json",
                     json{{"type", "RunnerDifficultyData"},
                          {"fields", {{"m_PlacementOrder", "Ordered"}, {"m_OrderedGroup", {{{"template", "Groups/Easy/Nope"}}}}}}});
         },
         "Tiny.asset.json", "/fields/m_OrderedGroup/0"},
        {"a group longer than its spot",
         [](LevelBuilderFixture& f) {
             // With the end at 8 there are seven spots for one group, so the count is no obstacle
             // and the group's own length is what fails.
             f.description["generator"]["m_TotalObjectSpot"] = 20; // spots of 5
             f.description["generator"]["m_ObjectSpawnEndSpot"] = 8;
             f.WriteDescription();
             f.Write(
                 "Resources/Track/Difficulty/Tiny.asset.json",
                 json{{"type", "RunnerDifficultyData"},
                      {"fields", {{"m_PlacementOrder", "Ordered"}, {"m_OrderedGroup", {{{"template", "Groups/Easy/SlowRopeBarrier"}}}}}}});
         },
         "SlowRopeBarrier.template.json", "/objects"},
        {"a scene name that is not the file's",
         [](LevelBuilderFixture& f) {
             f.description["scene"] = "Other";
             f.WriteDescription();
         },
         "Tiny.level.json", "/scene"},
        {"a missing look",
         [](LevelBuilderFixture& f) {
             f.description["look"] = "Nope";
             f.WriteDescription();
         },
         "Nope.look.json", ""},
        {"an unknown gate type",
         [](LevelBuilderFixture& f) {
             f.description["exit"]["gateRows"][0]["left"]["type"] = "Laser";
             f.WriteDescription();
         },
         "Tiny.level.json", "/exit/gateRows/0/left/type"},
        {"no generator",
         [](LevelBuilderFixture& f) {
             f.description.erase("generator");
             f.WriteDescription();
         },
         "Tiny.level.json", ""},
        // Sizes past the designer limits, which would overflow or take memory without bound.
        {"a huge point distance", gen("m_ControlPointDistance", 2000000000), "Tiny.level.json", "/generator/m_ControlPointDistance",
         "must be from 1 to 100, not 2000000000"},
        {"a huge track", gen("m_LevelLength", 100000000), "Tiny.level.json", "/generator/m_LevelLength",
         "must be from 1 to 1000, not 100000000"},
        {"huge spot counts", gen("m_TotalEnvironmentSpot", 50000000), "Tiny.level.json", "/generator/m_TotalEnvironmentSpot",
         "must be from 0 to 1000"},
        {"countless bonus rows",
         [](LevelBuilderFixture& f) {
             f.description["bonus"] = {{"rows", 2147483647}};
             f.WriteDescription();
         },
         "Tiny.level.json", "/bonus/rows", "must be from 1 to 100, not 2147483647"},
        {"an endless gap",
         [](LevelBuilderFixture& f) {
             f.description["exit"]["endGap"] = 1e38;
             f.WriteDescription();
         },
         "Tiny.level.json", "/exit/endGap", "must be from 0 to 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest calls SetUp once per test, not per case. Running the pair by hand gives each
        // case a fresh folder and an unspoiled description; otherwise one case's damage would
        // carry into the next. GoogleTest's own TearDown removes the last folder.
        TearDown();
        SetUp();
        // A marker that no build would produce, so even a partial write to the scene file shows up
        // in the comparison below.
        std::ofstream(Scene()) << "kept";
        c.change(*this);
        const std::string error = levelbuilder::BuildLevel(dir.string(), "Tiny", false);
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        if (!c.path.empty()) {
            // The closing colon pins down the whole pointer; without it a longer field name that
            // begins the same way would match too.
            EXPECT_NE(error.find(c.file + ": " + c.path + ":"), std::string::npos) << error;
        }
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(Read(Scene()), "kept") << "the shipped file stays as it was";
        EXPECT_FALSE(fs::exists(Scene().string() + ".tmp"));
    }
}

// The frame's start share on a track ten times as long would put the runner among the first
// groups; it starts no farther than the frame allows, and a short track keeps the share.
TEST_F(LevelBuilderFixture, RunnerStartHoldsBeforeTheFirstGroupOnALongTrack) {
    // Reads the runner's start, as a share of the track length, from a frame or a scene; both keep
    // their objects under "objects". The share is stored in two components. The starting values -1
    // and -2 differ, so a document without the runner fails the comparison instead of passing as
    // equal.
    const auto runnerShare = [](const json& doc) {
        float percent = -1, offset = -2;
        for (const auto& o : doc["objects"])
            if (o.value("name", "") == "Runner")
                for (const auto& c : o["components"]) {
                    if (c["type"] == "SplineFollower") percent = c["fields"]["m_Percent"].get<float>();
                    if (c["type"] == "Runner") offset = c["fields"]["m_OffsetZ"].get<float>();
                }
        EXPECT_EQ(percent, offset) << "the follower and the runner agree";
        return percent;
    };
    const json frame = json::parse(Read(dir / "levels/Frame.frame.json"));
    const float framed = runnerShare(frame), most = frame["runnerStartMax"];
    ASSERT_EQ(levelbuilder::BuildLevel(dir.string(), "Tiny", false), "");
    EXPECT_EQ(runnerShare(json::parse(Read(Scene()))), framed) << "a 100 long track keeps the frame's share";

    // 100 steps of 10 make 1000, and 100 spots keep each 10 long. The first usable spot is still
    // 1, so the first group may begin at 10, while the frame's share alone would put the runner at
    // 12.5.
    description["generator"]["m_LevelLength"] = 100;
    description["generator"]["m_TotalObjectSpot"] = 100;
    WriteDescription();
    ASSERT_EQ(levelbuilder::BuildLevel(dir.string(), "Tiny", false), "");
    const float share = runnerShare(json::parse(Read(Scene())));
    EXPECT_LT(share, framed);
    EXPECT_NEAR(share * 1000.0f, most, 1e-3) << "1000 long: at the farthest start, short of the first group at 10";
}

TEST_F(LevelBuilderFixture, GroupTemplateWithoutIdsBuildsAsTheEngineReadsIt) {
    // The engine numbers objects without an "id" by their place in the list.
    json group = json::parse(Read(dir / "templates/Groups/Easy/HolderWeapon.template.json"));
    // Strips the ids and hangs each child on object 0. Without ids that number means the first
    // entry, so the template has to list its root first. Deeper nesting is flattened on the way,
    // which lets the check below expect one common parent.
    for (auto& o : group["objects"]) {
        const bool root = !o.contains("parent");
        o.erase("id");
        if (!root) o["parent"] = 0;
    }
    Write("templates/Groups/Easy/NoIds.template.json", group);
    Write("Resources/Track/Difficulty/Tiny.asset.json",
          json{{"type", "RunnerDifficultyData"},
               {"fields", {{"m_PlacementOrder", "Ordered"}, {"m_OrderedGroup", {{{"template", "Groups/Easy/NoIds"}}}}}}});
    ASSERT_EQ(levelbuilder::BuildLevel(dir.string(), "Tiny", false), "");

    eng::RuntimeOptions o;
    o.assetsDir = dir.string();
    eng::Log::SetQuiet(true);
    eng::Runtime rt(o);
    std::string error;
    ASSERT_TRUE(eng::Layers::LoadSettings((dir / "ProjectSettings.json").string(), &error)) << error;
    ASSERT_TRUE(eng::SceneManager::LoadScene("Tiny", eng::LoadSceneMode::Additive, &error)) << error;
    auto* gen = eng::FindObjectOfType<RunnerGenerator>();
    ASSERT_NE(gen, nullptr);
    const auto groups = gen->m_SpawnedGroups();
    ASSERT_EQ(groups.size(), 1u);
    // The root entry becomes the group itself, so its objects are one fewer than the template
    // lists.
    EXPECT_EQ(groups[0]->m_Objects.size(), group["objects"].size() - 1);
    for (auto& d : groups[0]->m_Objects) {
        ASSERT_NE(d.get(), nullptr);
        EXPECT_EQ(d->transform()->parent(), groups[0]->transform()) << "each object under its own group";
    }
}

// The tool itself, as a designer runs it: a refused size is one line on stderr and status 1,
// quickly, with memory to spare.
TEST_F(LevelBuilderFixture, CommandLineTellsARefusedSizeOnOneLine) {
    // This value still fits a 32-bit int, but times the 10 of m_LevelLength it is 20000000000,
    // which does not.
    description["generator"]["m_ControlPointDistance"] = 2000000000;
    WriteDescription();
    const fs::path err = dir / "stderr.txt";
    // The address sanitizer reserves far more address space than any limit would allow.
#if defined(__SANITIZE_ADDRESS__)
    const std::string limit;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    // Clang tells of the sanitizer through __has_feature, GCC through the macro above. The inner
    // #if stands on its own because a compiler without __has_feature could not parse the call in
    // the #elif line.
    const std::string limit;
#else
    // Caps the address space at 4000000 KiB, about 4 GB, for the shell and what it starts, so a
    // builder that tried to allocate the huge track would fail instead of eating the machine's
    // memory.
    const std::string limit = "ulimit -v 4000000; ";
#endif
#else
    const std::string limit = "ulimit -v 4000000; ";
#endif
    // `timeout` ends a hung run with status 124, which the check for 1 then catches. Stderr goes
    // to a file of its own so that the message can be compared whole. LEVEL_BUILDER must be a
    // string literal, since it is joined to its neighbours at compile time.
    const std::string command =
        limit + "timeout 120 " LEVEL_BUILDER " --assets " + dir.string() + " Tiny 2>" + err.string() + " >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = Read(err);
    EXPECT_EQ(text, "error: " + (dir / "levels/Tiny.level.json").string() +
                        ": /generator/m_ControlPointDistance: must be from 1 to 100, not 2000000000\n");
}
