// The level builder: turns a level description into a level scene.
//
// A description is assets/levels/<Name>.level.json:
//   {
//     "scene": "Level04",             the scene it builds: assets/scenes/Level04.scene.json
//     "comment": "...",               the scene file's "$comment"
//     "seed": 4,                      seeds the shared generator (group mix, scenery)
//     "frame": "Frame",               assets/levels/Frame.frame.json: the objects every level
//                                     shares (optional, "Frame" by default); its "runnerStartMax"
//                                     caps, in metres, where the runner's start share puts it
//     "look": "Desert",               assets/levels/looks/Desert.look.json: materials and colours
//     "generator": { RunnerGenerator fields, read by the engine: m_PlatformSize, m_ControlPointDistance,
//                    m_LevelLength, m_SideBarsActive, m_CurveMinLimits/m_CurveMaxLimits (must be
//                    [0, 0]: only straight tracks are built), m_LevelDifficulty {"asset": ...},
//                    m_TotalObjectSpot, m_ObjectSpawnStartSpot, m_ObjectSpawnEndSpot,
//                    m_ObjectOffsetY, m_EnvironmentData {"asset": ...}, m_TotalEnvironmentSpot },
//     "exit": { "gateRows": [{"left": {"type": "Range", "start": 2, "add": 1}, "right": {...}}],
//               spacing and template names, see ExitSpec },
//     "bonus": { "rows": 8, "columns": 3, "healthStart": 5, "healthAdd": 3, spacing, see BonusSpec }
//   }
// The track is a straight spline along +z, m_LevelLength x m_ControlPointDistance long, cut into
// m_TotalObjectSpot equal object spots. The groups of the difficulty data go on the spots from
// m_ObjectSpawnStartSpot up to (not including) m_ObjectSpawnEndSpot, spread evenly and centred in
// their spot, each snapped onto the track by its detectors. The merge area starts where the last
// spawn spot ends; the exit gate rows, the finish line, the bonus blocks and the level-complete
// trigger follow it. Scenery from the environment data stands left and right of the track on
// m_TotalEnvironmentSpot spots along its whole length. Sizes have designer limits (kMax... below:
// up to 1000 control points 1 to 100 apart, 1000 object or scenery spots, 100 bonus rows of up
// to 20 blocks); a value past one is refused with the field's path and the range.
#include "LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "data/EGateType.h"
#include "platform/assets/Resources.h"
#include "platform/base/Color.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/render/Material.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Layers.h"
#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/ContentError.h"
#include "platform/serialize/FieldIO.h"
#include "platform/serialize/JsonFile.h"
#include "platform/serialize/TypeRegistry.h"
#include "platform/spline/Spline.h"
#include "runner_kit/RunnerGenerator.h"

namespace levelbuilder {

namespace fs = std::filesystem;
using oj = nlohmann::ordered_json;
using eng::ContentError;
using Vantorix::RunnerGenerator::NearestPointDetector;
using Vantorix::RunnerGenerator::RunnerGenerator;
using Vantorix::RunnerGenerator::RunnerObjectGroup;

namespace {

// Fields hands a visitor each JSON key with its member, so a new setting needs both the member and
// a line there. BuildExit turns the values into component overrides on the row template.
struct GateSpec {
    EGateType type = EGateType::Range;
    int start = 1, add = 1;
    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("start", start);
        v("add", add);
    }
};
struct GateRowSpec {
    GateSpec left, right;
    template <class V>
    void Fields(V& v) {
        v("left", left);
        v("right", right);
    }
};
// What follows the merge area, measured from where the area starts.
struct ExitSpec {
    // Rows stand in list order, the first at firstRow past the merge line and the others
    // rowSpacing apart. An empty list is accepted: the finish line then stands finishGap beyond
    // firstRow.
    std::vector<GateRowSpec> gateRows;
    // Distances along +z; ReadDescription refuses zero and below. With these defaults and two
    // rows, the gates stand 15 and 20 past the merge line, the finish line at 24 and the first
    // bonus row at 28. endGap is the track that must remain after the last bonus row.
    float mergeAreaLength = 18, firstRow = 15, rowSpacing = 5, finishGap = 4, bonusGap = 4, endGap = 6;
    std::string gateRowTemplate = "Gates/GateRow", finishTemplate = "Obstacles/FinishLine",
                levelCompleteTemplate = "Obstacles/LevelComplete", highScoreTemplate = "Ending/HighScore";
    template <class V>
    void Fields(V& v) {
        v("gateRows", gateRows);
        v("highScoreTemplate", highScoreTemplate);
        v("mergeAreaLength", mergeAreaLength);
        v("firstRow", firstRow);
        v("rowSpacing", rowSpacing);
        v("finishGap", finishGap);
        v("bonusGap", bonusGap);
        v("endGap", endGap);
        v("gateRowTemplate", gateRowTemplate);
        v("finishTemplate", finishTemplate);
        v("levelCompleteTemplate", levelCompleteTemplate);
    }
};
// Text that does not parse becomes white instead of raising an error.
eng::Color Hex(const char* text) { return eng::Color::ParseHtml(text).value_or(eng::Color::white()); }

// Rows of blocks whose health grows row by row (set by the health fixer when the level starts).
struct BonusSpec {
    // ReadDescription holds these to at least one row and one column, so the centring and length
    // sums do not meet a negative count. The health numbers are handed to a HealthFixer, not
    // written into the blocks.
    int rows = 8, columns = 3, healthStart = 5, healthAdd = 3;
    float rowSpacing = 2, columnSpacing = 1.8f;
    std::string blockTemplate = "Obstacles/BonusBlock", tileTemplate = "Ending/EndingTile";
    // The ground tile under each row, green to red, labelled with the row's multiplier; the last
    // colour serves the rows beyond the list.
    std::vector<eng::Color> tileColors = {Hex("#2ECC71"), Hex("#7BD34F"), Hex("#B8D838"), Hex("#F1C40F"),
                                          Hex("#F5A623"), Hex("#F07F2E"), Hex("#E8583A"), Hex("#E03C3C")};
    template <class V>
    void Fields(V& v) {
        v("rows", rows);
        v("tileTemplate", tileTemplate);
        v("tileColors", tileColors);
        v("columns", columns);
        v("healthStart", healthStart);
        v("healthAdd", healthAdd);
        v("rowSpacing", rowSpacing);
        v("columnSpacing", columnSpacing);
        v("blockTemplate", blockTemplate);
    }
};
// Everything in the description except the generator record, which the engine's own type reads.
// The initialisers serve as defaults; scene, seed and look are demanded by ReadDescription before
// the fields are read.
struct Description {
    std::string scene, comment, frame = "Frame", look;
    long long seed = 0;
    ExitSpec exit;
    BonusSpec bonus;
    template <class V>
    void Fields(V& v) {
        v("scene", scene);
        v("comment", comment);
        v("seed", seed);
        v("frame", frame);
        v("look", look);
        v("exit", exit);
        v("bonus", bonus);
    }
};
// ReadLook refuses a look in which one of the six materials is empty. The colours, fog distances
// and skybox go into the frame's Environment and Main Camera objects; the other materials go onto
// the meshes BuildTrack makes.
struct Look {
    eng::Ref<eng::Material> ground, track, tile, rail, skybox, verticalFog;
    eng::Color sky, fog, ambient, light{1, 1, 1, 1};
    float fogStart = 35, fogEnd = 95, lightIntensity = 0.85f;
    template <class V>
    void Fields(V& v) {
        v("ground", ground);
        v("track", track);
        v("tile", tile);
        v("rail", rail);
        v("skybox", skybox);
        v("verticalFog", verticalFog);
        v("sky", sky);
        v("fog", fog);
        v("ambient", ambient);
        v("light", light);
        v("fogStart", fogStart);
        v("fogEnd", fogEnd);
        v("lightIntensity", lightIntensity);
    }
};

// Designer limits, far above what the shipped levels use (a 25 x 10 track, 8 rows of 3 blocks).
constexpr double kMaxControlPointDistance = 100, kMaxLevelLength = 1000, kMaxSpots = 1000, kMaxPlatformSize = 100;
// Held as double so that one range check can take counts and lengths alike.
constexpr double kMaxGap = 1000, kMaxGateRows = 100, kMaxBonusRows = 100, kMaxBonusColumns = 20, kMaxSpacing = 100;
constexpr double kMaxHealth = 1000000;

std::string Number(double v) {
    char text[32];
    // Ten digits keep the largest limit readable: plain %g stops at six and would print 1000000 as
    // 1e+06.
    std::snprintf(text, sizeof text, "%.10g", v);
    return text;
}

// A template object's id: what it says, or its place in the list, as the engine reads it.
long long IdOf(const oj& o, size_t index) {
    // An id that is not a whole number counts as absent, so the object at index 2 then gets id 2.
    auto it = o.find("id");
    return it != o.end() && it->is_number_integer() ? it->get<long long>() : static_cast<long long>(index);
}

[[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& message) {
    throw ContentError(file, path, message);
}

// Parsed twice: once by the engine for its checks and messages, once keeping the key order.
oj ReadOrdered(const std::string& file) {
    (void)eng::ReadJsonFile(file);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return oj::parse(text.str());
}

// Rounded so the written numbers stay short and the same on every build.
double Round(double v, double q = 1000.0) {
    // q is the number of steps per unit: 1000 keeps three decimals, so 1.23456 becomes 1.235, and
    // 100 keeps two.
    const double r = std::round(v * q) / q;
    // Negative zero compares equal to 0.0 and is replaced here, so -0.0001 is written as 0.0 and
    // not as -0.0.
    return r == 0.0 ? 0.0 : r;
}
oj Vec(const glm::vec3& p, double q = 1000.0) { return oj::array({Round(p.x, q), Round(p.y, q), Round(p.z, q)}); }
oj Vec(double x, double y, double z) { return Vec(glm::vec3(float(x), float(y), float(z))); }

// The caller passes an unused id and a loaded material; ReadLook has already checked the
// materials. Objects made here cast no shadows.
oj MeshObject(long long id, const std::string& name, long long parent, const glm::vec3& pos, const glm::vec3& scale,
              const eng::Material* material, const char* mesh = "Cube") {
    return oj{{"id", id},
              {"name", name},
              {"parent", parent},
              {"position", Vec(pos)},
              {"scale", Vec(scale)},
              {"components",
               oj::array({oj{
                   {"type", "MeshRenderer"},
                   {"fields", oj{{"m_Mesh", mesh}, {"m_Materials", oj::array({eng::RefToJson(material)})}, {"m_CastShadows", false}}}}})}};
}

// The scene's form of a component reference: the object's id and the component's type name.
// RemapRefs recognises the same shape.
oj ComponentRef(long long id, const char* type) { return oj{{"component", oj::array({id, type})}}; }

// Points references inside a copied group at the copies; one outside the group is refused.
void RemapRefs(oj& j, const std::map<long long, long long>& ids, const std::string& file, const std::string& path) {
    // An object counts as a reference when "object" or "component" is its single key; anything
    // else is walked through while path grows for the messages. With ids mapping 1 to 1001,
    // {"component": [1, "Spline"]} becomes {"component": [1001, "Spline"]}. A hit returns at once,
    // so the new id is not looked up again.
    if (j.is_object()) {
        if (j.size() == 1 && j.contains("object") && j["object"].is_number_integer()) {
            auto it = ids.find(j["object"].get<long long>());
            // Copies get new ids, so an id kept from the template could name an unrelated object
            // of the scene.
            if (it == ids.end()) Fail(file, path + "/object", "refers to an object outside its group");
            j["object"] = it->second;
            return;
        }
        if (j.size() == 1 && j.contains("component") && j["component"].is_array() && !j["component"].empty() &&
            j["component"][0].is_number_integer()) {
            auto it = ids.find(j["component"][0].get<long long>());
            if (it == ids.end()) Fail(file, path + "/component/0", "refers to an object outside its group");
            j["component"][0] = it->second;
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) RemapRefs(it.value(), ids, file, path + "/" + it.key());
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i) RemapRefs(j[i], ids, file, path + "/" + std::to_string(i));
    }
}

// Every {"template": name} in a data asset's file, by the prototype it loads; the engine hands
// out prototypes, the scene needs their names.
void CollectTemplateNames(const nlohmann::json& j, std::map<const eng::GameObject*, std::string>& out) {
    if (j.is_object()) {
        if (j.size() == 1 && j.contains("template") && j["template"].is_string()) {
            const std::string name = j["template"].get<std::string>();
            // A template that does not load leaves no entry, and the placing steps then report the
            // object they cannot find. Matching is by pointer, so it relies on GetTemplate
            // returning the same prototype the data asset refers to.
            if (eng::GameObject* root = eng::SceneManager::GetTemplate(name)) out[root] = name;
            return;
        }
        for (auto& v : j) CollectTemplateNames(v, out);
    } else if (j.is_array()) {
        for (auto& v : j) CollectTemplateNames(v, out);
    }
}
// Turns a loaded asset back into the path of its JSON file, which is needed for the template names
// and for error messages.
std::string AssetFile(const eng::Asset& a) { return eng::Resources::root() + "/" + a.resourcePath() + ".asset.json"; }

// Holds the scene while it is put together. Build runs the private steps in a fixed order; they
// append to m_Objects and leave ids and distances behind for later steps. An instance builds one
// level and needs a live engine runtime, because it loads templates, creates game objects and
// draws from the shared random generator.
class Builder {
public:
    Builder(std::string assets, std::string name) : m_Assets(std::move(assets)), m_Name(std::move(name)) {}
    std::string Build();

private:
    // Skips the ids in m_Used, where ReadLook puts those of the frame, so it must not be called
    // before that. If the frame holds 1000 and 1001, the first new id is 1002. Ids follow the
    // order of calls, so moving a step renumbers the scene.
    long long NewId() {
        while (m_Used.count(m_NextId)) ++m_NextId;
        m_Used.insert(m_NextId);
        return m_NextId++;
    }
    oj* FrameObject(const std::string& name);
    void ReadDescription();
    void ReadLook();
    void BuildTrack();
    void PlaceGroups();
    void PlaceGroup(const eng::GameObject& prototype, const std::string& templateName, int spot);
    void PlaceRunner();
    void PlaceScenery();
    void BuildExit();
    void AddGenerator();

    std::string m_Assets, m_Name, m_DescFile, m_FrameFile;
    // Keeps the key order of the description, so AddGenerator can copy the generator record into
    // the scene as it was written.
    oj m_DescJson;
    Description m_Desc;
    Look m_Look;
    oj m_LookJson;
    // Both components belong to game objects in the runtime, not to the builder. They serve for
    // reading and snapping; the scene gets its own JSON for the generator and the track.
    RunnerGenerator* m_Gen = nullptr;
    eng::Spline* m_Spline = nullptr;
    oj m_Objects = oj::array();
    std::set<long long> m_Used;
    long long m_NextId = 1000, m_LevelId = 0, m_TrackId = 0, m_ContainerId = 0, m_SceneryId = 0;
    // The whole track, one object spot, and the end of the last spawn spot, where the merge area
    // starts. ReadDescription sets all three once the generator's fields have passed their checks.
    float m_Length = 0, m_SpotLength = 0, m_MergeZ = 0;
    // The first value drops as groups are placed; PlaceRunner then compares the runner's start
    // with it. The second is the frame's cap on that start.
    float m_FirstGroupZ = 0, m_RunnerStartMax = 0;
    oj m_SceneryRefs = oj::array();
};

// Returns the first object of that name or throws, so callers need no null check. The pointer
// leads into m_Objects and a push_back may move that array, so finish with it before adding
// objects; BuildTrack looks up the merge area after its meshes for that reason. The frame's
// objects come first in the list, so a placed object of the same name is not picked.
oj* Builder::FrameObject(const std::string& name) {
    for (auto& o : m_Objects)
        if (o.value("name", "") == name) return &o;
    Fail(m_FrameFile, "/objects", "no object named \"" + name + "\"; every level needs one");
}

// Reads the description and refuses bad values before a later step loops over them or divides by
// them, then works out the track's lengths. Failures are thrown with the field's path.
void Builder::ReadDescription() {
    m_DescFile = m_Assets + "/levels/" + m_Name + ".level.json";
    m_DescJson = ReadOrdered(m_DescFile);
    const nlohmann::json doc = eng::ReadJsonFile(m_DescFile);
    eng::ReadContext ctx(m_DescFile);
    if (!doc.is_object()) ctx.Fail("", "expected object, got " + eng::JsonTypeName(doc));
    // Checked before the reads below: doc is const, and indexing a const JSON object with a key it
    // lacks is undefined, so doc["generator"] needs the key to exist.
    for (const char* key : {"scene", "seed", "look", "generator"})
        if (!doc.contains(key)) ctx.Fail("", std::string("missing \"") + key + "\"");
    nlohmann::json rest = doc;
    // Description has no generator field; that record is read on its own further down.
    rest.erase("generator");
    eng::ReadFields(m_Desc, rest, ctx, "");
    if (m_Desc.scene != m_Name) ctx.Fail("/scene", "\"" + m_Desc.scene + "\" is not the description's own name \"" + m_Name + "\"");
    // Both names become parts of file paths in ReadLook, so they are checked before a path is made
    // from them.
    if (!eng::IsSafeContentName(m_Desc.frame, false)) ctx.Fail("/frame", "\"" + m_Desc.frame + "\" is not a valid name");
    if (!eng::IsSafeContentName(m_Desc.look, false)) ctx.Fail("/look", "\"" + m_Desc.look + "\" is not a valid name");
    const ExitSpec& x = m_Desc.exit;
    // Tested apart from the range below, because within accepts its lower bound of 0. Written as a
    // negated comparison, the test also refuses NaN.
    for (auto [key, v] :
         {std::pair{"mergeAreaLength", x.mergeAreaLength}, std::pair{"firstRow", x.firstRow}, std::pair{"rowSpacing", x.rowSpacing},
          std::pair{"finishGap", x.finishGap}, std::pair{"bonusGap", x.bonusGap}, std::pair{"endGap", x.endGap}})
        if (!(v > 0)) ctx.Fail(std::string("/exit/") + key, "must be above 0");
    // Sizes are bounded so a slip of the pen is told, not built: every one of them turns into
    // objects, track points or lengths, well past anything a level needs.
    const auto within = [&ctx](const std::string& path, double v, double lo, double hi) {
        if (!(v >= lo && v <= hi)) ctx.Fail(path, "must be from " + Number(lo) + " to " + Number(hi) + ", not " + Number(v));
    };
    for (auto [key, v] :
         {std::pair{"mergeAreaLength", x.mergeAreaLength}, std::pair{"firstRow", x.firstRow}, std::pair{"rowSpacing", x.rowSpacing},
          std::pair{"finishGap", x.finishGap}, std::pair{"bonusGap", x.bonusGap}, std::pair{"endGap", x.endGap}})
        within(std::string("/exit/") + key, v, 0, kMaxGap);
    within("/exit/gateRows", double(x.gateRows.size()), 0, kMaxGateRows);
    const BonusSpec& b = m_Desc.bonus;
    within("/bonus/rows", b.rows, 1, kMaxBonusRows);
    within("/bonus/columns", b.columns, 1, kMaxBonusColumns);
    within("/bonus/healthStart", b.healthStart, 1, kMaxHealth);
    within("/bonus/healthAdd", b.healthAdd, 0, kMaxHealth);
    if (!(b.rowSpacing > 0) || !(b.columnSpacing > 0)) ctx.Fail("/bonus", "spacings must be above 0");
    within("/bonus/rowSpacing", b.rowSpacing, 0, kMaxSpacing);
    within("/bonus/columnSpacing", b.columnSpacing, 0, kMaxSpacing);
    // Seeded before the group and scenery lists are drawn. The same seed and assets must give the
    // same scene text, or the check mode of BuildLevel would report a difference.
    eng::Random::Seed(static_cast<uint64_t>(m_Desc.seed));

    // The generator record goes through the engine's own reader, assets and all.
    auto* holder = eng::GameObject::Create("Generator");
    m_Gen = holder->AddComponent<RunnerGenerator>();
    eng::TypeRegistry::Of<RunnerGenerator>()->read(*m_Gen, doc["generator"], ctx, "/generator");
    const RunnerGenerator& g = *m_Gen;
    const std::string p = "/generator/";
    within(p + "m_ControlPointDistance", g.m_ControlPointDistance, 1, kMaxControlPointDistance);
    within(p + "m_LevelLength", g.m_LevelLength, 1, kMaxLevelLength);
    if (g.m_CurveMinLimits != glm::vec2(0) || g.m_CurveMaxLimits != glm::vec2(0))
        ctx.Fail(p + (g.m_CurveMinLimits != glm::vec2(0) ? "m_CurveMinLimits" : "m_CurveMaxLimits"),
                 "curved tracks are not built; use [0, 0]");
    if (!(g.m_PlatformSize.x > 0) || !(g.m_PlatformSize.y > 0)) ctx.Fail(p + "m_PlatformSize", "must be above 0 both ways");
    within(p + "m_PlatformSize/0", g.m_PlatformSize.x, 0, kMaxPlatformSize);
    within(p + "m_PlatformSize/1", g.m_PlatformSize.y, 0, kMaxPlatformSize);
    within(p + "m_ObjectOffsetY", g.m_ObjectOffsetY, -kMaxPlatformSize, kMaxPlatformSize);
    if (!g.m_LevelDifficulty) ctx.Fail(p + "m_LevelDifficulty", "missing: the groups come from it");
    if (!g.m_EnvironmentData) ctx.Fail(p + "m_EnvironmentData", "missing: the scenery comes from it");
    within(p + "m_TotalObjectSpot", g.m_TotalObjectSpot, 1, kMaxSpots);
    // The start counts from 0 and the end is exclusive: with 25 spots the start may be 0 to 24 and
    // the end from start + 1 to 25, so at least one spot is left for groups.
    if (g.m_ObjectSpawnStartSpot < 0 || g.m_ObjectSpawnStartSpot >= g.m_TotalObjectSpot)
        ctx.Fail(p + "m_ObjectSpawnStartSpot", "must be a spot from 0 to " + std::to_string(g.m_TotalObjectSpot - 1));
    if (g.m_ObjectSpawnEndSpot <= g.m_ObjectSpawnStartSpot || g.m_ObjectSpawnEndSpot > g.m_TotalObjectSpot)
        ctx.Fail(p + "m_ObjectSpawnEndSpot", "must be above the start spot and at most " + std::to_string(g.m_TotalObjectSpot));
    within(p + "m_TotalEnvironmentSpot", g.m_TotalEnvironmentSpot, 0, kMaxSpots);
    // AddGenerator fills these four fields itself and would overwrite a value given here.
    if (g.m_Path || g.m_LevelContainer || g.m_EnvironmentContainer || !g.m_SpawnedEnvironments.empty())
        ctx.Fail(p, "the track, the containers and the spawned scenery are made by the builder; leave them out");

    m_Length = float(g.m_LevelLength) * float(g.m_ControlPointDistance);
    // For example, 25 control points' worth of length at 10 apart make 250; 25 spots are then 10
    // long each, and an end spot of 20 puts the merge line at 200.
    m_SpotLength = m_Length / float(g.m_TotalObjectSpot);
    m_MergeZ = m_SpotLength * float(g.m_ObjectSpawnEndSpot);
    // Repeats the sums BuildExit makes, so a change to one needs the same change in the other. The
    // max keeps the unsigned size from wrapping when there are no gate rows. With the merge line
    // at 200, two gate rows and the other defaults, the bonus part starts at 228 and the track
    // must be at least 248 long.
    const float bonusStart =
        m_MergeZ + x.firstRow + x.rowSpacing * float(std::max<size_t>(x.gateRows.size(), 1) - 1) + x.finishGap + x.bonusGap;
    const float needed = bonusStart + b.rowSpacing * float(b.rows - 1) + x.endGap;
    if (m_Length < needed)
        ctx.Fail(p + "m_LevelLength", "the track is " + std::to_string(int(m_Length)) + " long, but the merge area at " +
                                          std::to_string(int(m_MergeZ)) + " and the exit part need " +
                                          std::to_string(int(std::ceil(needed))));
}

// Loads the look, then the frame, whose objects become the start of the scene. Their ids are
// reserved here, before the first call of NewId, and the look's colours and light are written into
// them.
void Builder::ReadLook() {
    const std::string file = m_Assets + "/levels/looks/" + m_Desc.look + ".look.json";
    m_LookJson = ReadOrdered(file);
    eng::ReadContext ctx(file);
    eng::ReadFields(m_Look, eng::ReadJsonFile(file), ctx, "");
    for (auto [key, m] :
         {std::pair{"ground", &m_Look.ground}, std::pair{"track", &m_Look.track}, std::pair{"tile", &m_Look.tile},
          std::pair{"rail", &m_Look.rail}, std::pair{"skybox", &m_Look.skybox}, std::pair{"verticalFog", &m_Look.verticalFog}})
        if (!*m) ctx.Fail(std::string("/") + key, "missing material");
    if (!(m_Look.fogStart >= 0) || !(m_Look.fogEnd > m_Look.fogStart)) ctx.Fail("/fogEnd", "fog must end beyond where it starts");

    m_FrameFile = m_Assets + "/levels/" + m_Desc.frame + ".frame.json";
    const oj frame = ReadOrdered(m_FrameFile);
    if (!frame.is_object() || !frame.contains("objects") || !frame["objects"].is_array())
        Fail(m_FrameFile, "", "expected an object with an \"objects\" list");
    m_Objects = frame["objects"];
    const auto startMax = frame.find("runnerStartMax");
    if (startMax == frame.end() || !startMax->is_number() || !(startMax->get<float>() > 0) || !std::isfinite(startMax->get<float>()))
        Fail(m_FrameFile, "/runnerStartMax", "expected the farthest the runner starts along the track, in metres above 0");
    m_RunnerStartMax = startMax->get<float>();
    for (size_t i = 0; i < m_Objects.size(); ++i) {
        if (!m_Objects[i].is_object() || !m_Objects[i].contains("id") || !m_Objects[i]["id"].is_number_integer())
            Fail(m_FrameFile, "/objects/" + std::to_string(i), "every object needs a whole-number \"id\"");
        m_Used.insert(m_Objects[i]["id"].get<long long>());
    }
    m_LevelId = (*FrameObject("Level"))["id"].get<long long>();
    oj& env = *FrameObject("Environment");
    // The component list is replaced whole, so components the frame gives this object do not reach
    // the scene.
    env["components"] = oj::array(
        {oj{{"type", "Light"},
            {"fields", oj{{"m_Type", "Directional"}, {"m_Color", eng::WriteValue(m_Look.light)}, {"m_Intensity", m_Look.lightIntensity}}}},
         oj{{"type", "SceneRenderSettings"},
            {"fields", oj{{"m_Fog", true},
                          {"m_FogColor", eng::WriteValue(m_Look.fog)},
                          {"m_FogStartDistance", m_Look.fogStart},
                          {"m_FogEndDistance", m_Look.fogEnd},
                          {"m_AmbientLight", eng::WriteValue(m_Look.ambient)},
                          {"m_Skybox", eng::RefToJson(m_Look.skybox.get())}}}}});
    oj& camera = *FrameObject("Main Camera");
    bool painted = false;
    // The camera keeps its other components and fields. One without a component list gives the
    // loop nothing to visit and ends at the same error as one without a Camera.
    for (auto& c : camera["components"])
        if (c.value("type", "") == "Camera") {
            c["fields"]["m_BackgroundColor"] = eng::WriteValue(m_Look.sky);
            c["fields"]["m_ClearFlags"] = "Skybox";
            painted = true;
        }
    if (!painted) Fail(m_FrameFile, "/objects", "\"Main Camera\" has no Camera component");
}

// Puts the same points into a live spline, which PlaceGroup snaps against, and into the JSON of
// the frame's Track object. After that it adds the meshes and moves the merge area to the merge
// line.
void Builder::BuildTrack() {
    const RunnerGenerator& g = *m_Gen;
    std::vector<eng::SplinePoint> points;
    oj jsonPoints = oj::array();
    // There is one more point than there are segments: a level length of 25 gives points 0 to 25,
    // the last at 250 when they are 10 apart.
    for (int i = 0; i <= g.m_LevelLength; ++i) {
        eng::SplinePoint sp;
        sp.position = {0, 0, float(i * g.m_ControlPointDistance)};
        points.push_back(sp);
        jsonPoints.push_back(oj{{"position", Vec(sp.position)}});
    }
    auto* holder = eng::GameObject::Create("Track");
    m_Spline = holder->AddComponent<eng::Spline>();
    m_Spline->m_Type = eng::Spline::Type::Linear;
    m_Spline->SetPoints(points);

    oj& track = *FrameObject("Track");
    m_TrackId = track["id"].get<long long>();
    track["components"] = oj::array({oj{{"type", "Spline"}, {"fields", oj{{"m_Type", "Linear"}, {"m_Points", jsonPoints}}}}});

    const float w = g.m_PlatformSize.x, depth = g.m_PlatformSize.y, exitStart = m_MergeZ + m_Desc.exit.mergeAreaLength;
    // Adds one piece of track between two z values. With a cube one unit wide, sinking the ribbon
    // by half its depth puts its top at height 0. The rails are centred 0.1 outside the edge, so a
    // track 6 wide has them at -3.1 and 3.1. No ribbon is made from m_MergeZ to exitStart, where
    // the MergeArea object is put.
    const auto stretch = [&](const std::string& prefix, float from, float to) {
        const float mid = (from + to) / 2, len = to - from;
        m_Objects.push_back(MeshObject(NewId(), prefix + "Ribbon", m_TrackId, {0, -depth / 2, mid}, {w, depth, len}, m_Look.track.get()));
        if (!g.m_SideBarsActive) return;
        for (auto [side, x] : {std::pair{"Left", -1.0f}, std::pair{"Right", 1.0f}})
            m_Objects.push_back(MeshObject(NewId(), prefix + "Rail" + side, m_TrackId, {x * (w / 2 + 0.1f), 0.3f, mid}, {0.25f, 0.7f, len},
                                           m_Look.rail.get()));
    };
    stretch("", 0, m_MergeZ);
    // Bands across the track show its speed.
    int band = 0;
    // Ends 2 before the merge line, so a band 1.2 long does not reach over it. With the line at 30
    // the bands stand at 5, 13 and 21.
    for (float z = 5; z < m_MergeZ - 2; z += 8) {
        char n[16];
        std::snprintf(n, sizeof n, "Band%02d", band++);
        m_Objects.push_back(MeshObject(NewId(), n, m_TrackId, {0, 0.001f, z}, {w, 0.01f, 1.2f}, m_Look.tile.get()));
    }
    stretch("Exit", exitStart, m_Length);
    m_Objects.push_back(MeshObject(NewId(), "Ground", m_LevelId, {0, -0.6f, m_Length / 2}, {60, 0.5f, m_Length + 40}, m_Look.ground.get()));
    // A thin see-through layer just over the ground, for the mist of the distance.
    m_Objects.push_back(
        MeshObject(NewId(), "VerticalFog", m_LevelId, {0, -0.3f, m_Length / 2}, {60, 0.02f, m_Length + 40}, m_Look.verticalFog.get()));
    oj& area = *FrameObject("MergeArea");
    area["position"] = Vec(0, 0, m_MergeZ);
}

// Gets the level's groups from the difficulty data and gives each a spot. The list is asked for
// once, after seeding, since another request could use up random numbers and change the scenery
// that follows.
void Builder::PlaceGroups() {
    const RunnerGenerator& g = *m_Gen;
    auto& difficulty = *m_Gen->m_LevelDifficulty;
    std::map<const eng::GameObject*, std::string> names;
    CollectTemplateNames(eng::ReadJsonFile(AssetFile(difficulty)), names);
    const auto groups = difficulty.GetGroupList();
    const int spots = g.m_ObjectSpawnEndSpot - g.m_ObjectSpawnStartSpot;
    // With no more groups than spots, the spread below gives every group a spot of its own.
    if (int(groups.size()) > spots)
        Fail(m_DescFile, "/generator/m_ObjectSpawnEndSpot",
             std::to_string(groups.size()) + " groups of \"" + difficulty.resourcePath() + "\" do not fit on " + std::to_string(spots) +
                 " object spots");
    // Starts at the track's end and drops to the nearest group. Without groups it stays there, so
    // the runner just has to start on the track.
    m_FirstGroupZ = m_Length;
    m_ContainerId = NewId();
    m_Objects.push_back(oj{{"id", m_ContainerId}, {"name", "TrackObjects"}, {"parent", m_LevelId}});
    // Ten spots from spot 2 and four groups give spots 2, 4, 7 and 9, as the integer division
    // rounds down. An empty list does not reach that division.
    for (size_t i = 0; i < groups.size(); ++i) {
        const RunnerObjectGroup* group = groups[i].get();
        auto it = group ? names.find(group->gameObject()) : names.end();
        if (it == names.end()) Fail(AssetFile(difficulty), "/fields", "a group is not a template named in this file");
        // Spread over the spots, so a short list still reaches the merge area.
        PlaceGroup(*group->gameObject(), it->second, g.m_ObjectSpawnStartSpot + int(i) * spots / int(groups.size()));
    }
}

// The frame gives the runner's start as a share of the track; on a long track that share would put
// it among the first groups, so it goes no farther than the frame's runnerStartMax.
void Builder::PlaceRunner() {
    // Has to run after PlaceGroups, which finds m_FirstGroupZ. The two pointers lead into the
    // runner's JSON inside m_Objects, so the writes below change the scene directly and no object
    // may be added in between.
    oj& runner = *FrameObject("Runner");
    oj* follower = nullptr;
    oj* offset = nullptr;
    for (auto& c : runner["components"]) {
        if (c.value("type", "") == "SplineFollower" && c["fields"].contains("m_Percent")) follower = &c["fields"]["m_Percent"];
        if (c.value("type", "") == "Runner" && c["fields"].contains("m_OffsetZ")) offset = &c["fields"]["m_OffsetZ"];
    }
    if (!follower || !offset || !follower->is_number() || !offset->is_number())
        Fail(m_FrameFile, "/objects", "the runner needs a SplineFollower with m_Percent and a Runner with m_OffsetZ");
    // The start is worked out from m_OffsetZ; when it is capped, both fields get the same new
    // share. On a track of 250 with a share of 0.1 and a cap of 15, the start of 25 becomes 15 and
    // both fields 0.06. A start within the cap leaves the frame's numbers alone.
    const float share = offset->get<float>();
    const float start = std::min(share * m_Length, m_RunnerStartMax);
    if (start < share * m_Length) {
        *follower = start / m_Length;
        *offset = start / m_Length;
    }
    if (!(start < m_FirstGroupZ))
        Fail(m_DescFile, "/generator/m_ObjectSpawnStartSpot",
             "the runner starts " + std::to_string(start) + " m along the track, not before the first group at " +
                 std::to_string(m_FirstGroupZ) + " m");
}

// Copies one group template into the scene in three passes: it measures the children from the
// JSON, snaps a live clone and notes the results, then writes the JSON copies with new ids and the
// snapped positions.
void Builder::PlaceGroup(const eng::GameObject& prototype, const std::string& templateName, int spot) {
    const std::string file = eng::SceneManager::TemplatePath(templateName);
    const oj doc = ReadOrdered(file);
    // The engine has read this file already: "objects" is a list with one root first, but ids
    // and parents may be left out.
    const oj& objects = doc.at("objects");
    const long long rootId = IdOf(objects.at(0), 0);
    // Maps template ids to scene ids. It is complete before RemapRefs first runs, so a reference
    // to a later sibling resolves too.
    std::map<long long, long long> ids{{rootId, NewId()}};
    std::vector<size_t> children;
    std::set<std::string> childNames;
    float zmin = 0, zmax = 0;
    for (size_t k = 1; k < objects.size(); ++k) {
        const oj& o = objects[k];
        const std::string path = "/objects/" + std::to_string(k);
        auto parent = o.find("parent");
        // The passes below look for objects among the clone's direct children and write positions
        // relative to the root, so a deeper tree would not fit.
        if (parent == o.end() || !parent->is_number_integer() || parent->get<long long>() != rootId)
            Fail(file, path + "/parent", "the objects of a group sit directly under its root");
        auto name = o.find("name");
        // Names tie the JSON objects to the clone's children further down, so two alike could not
        // be told apart. A missing name counts as empty, which means a second unnamed object is
        // refused as well.
        if (!childNames.insert(name != o.end() && name->is_string() ? name->get<std::string>() : "").second)
            Fail(file, path + "/name", "two objects of the group share this name");
        auto pos = o.find("position");
        const float z = pos != o.end() && pos->is_array() && pos->size() == 3 && (*pos)[2].is_number() ? (*pos)[2].get<float>() : 0.0f;
        // The first child sets both ends, so a group lying from 5 to 8 measures 3 and not 8.
        zmin = children.empty() ? z : std::min(zmin, z);
        zmax = children.empty() ? z : std::max(zmax, z);
        children.push_back(k);
        ids[IdOf(o, k)] = NewId();
    }
    if (children.empty()) Fail(file, "/objects", "a group holds at least one track object");
    if (zmax - zmin >= m_SpotLength)
        Fail(file, "/objects", "the group is " + std::to_string(zmax - zmin) + " long; its spot is only " + std::to_string(m_SpotLength));
    // Centres the group by its children, not by its root. With spots 10 long, spot 3 and children
    // from -2 to 4, the length is 6 and the origin 30 + 2 + 2 = 34, so the children lie from 32 to
    // 38 in a spot that runs from 30 to 40.
    const float originZ = m_SpotLength * float(spot) + (m_SpotLength - (zmax - zmin)) / 2 - zmin;
    m_FirstGroupZ = std::min(m_FirstGroupZ, originZ + zmin);

    // Snapped by the game's own detectors on the built spline, then read back.
    eng::GameObject* clone = eng::detail::ClonePrototype(prototype);
    // The clone takes the place the group will have in the scene before it is snapped, so the
    // detectors work on the right stretch of the spline. The shared prototype is not moved.
    clone->transform()->position({0, 0, originZ});
    auto* group = clone->GetComponent<RunnerObjectGroup>();
    if (!group) Fail(file, "/objects/0", "the root of a group template needs a RunnerObjectGroup");
    group->SyncObjectsToVolume(*m_Spline, m_Gen->m_ObjectOffsetY);
    std::map<const eng::GameObject*, long long> byObject;
    std::map<long long, std::pair<glm::vec3, glm::vec3>> placed; // new id -> local position, euler
    for (size_t k : children) {
        const oj& o = objects[k];
        eng::Transform* t = nullptr;
        for (int c = 0; c < clone->transform()->childCount(); ++c)
            if (clone->transform()->GetChild(c)->gameObject()->name() == o.value("name", "")) t = clone->transform()->GetChild(c);
        const long long id = ids[IdOf(o, k)];
        if (!t || !t->gameObject()->GetComponent<NearestPointDetector>())
            Fail(file, "/objects/" + std::to_string(k) + "/components", "every track object of a group needs a NearestPointDetector");
        byObject[t->gameObject()] = id;
        // Subtracting the root's origin turns the snapped world position into the one written
        // relative to the root.
        placed[id] = {t->position() - glm::vec3(0, 0, originZ), t->localEulerAngles()};
    }
    oj refs = oj::array();
    std::map<long long, glm::vec3> offsets;
    // The references keep the order of the group's own list. A detector that is not on one of the
    // direct children has no id in the scene and is refused.
    for (auto& d : group->m_Objects) {
        auto it = d ? byObject.find(d->gameObject()) : byObject.end();
        if (it == byObject.end()) Fail(file, "/objects", "a NearestPointDetector sits inside a track object, not on it");
        refs.push_back(ComponentRef(it->second, "NearestPointDetector"));
        offsets[it->second] = d->m_OffsetPos;
    }
    // The references, positions and offsets have been copied out by now; group, the detectors and
    // the keys of byObject must not be used after this.
    eng::Runtime::Get().DestroyNow(clone);

    oj root = objects[0];
    RemapRefs(root, ids, file, "/objects/0");
    root["id"] = ids[rootId];
    char name[96];
    // snprintf cuts a long template name so that the result fits the buffer, with the spot number
    // kept in front.
    std::snprintf(name, sizeof name, "Spot%02d_%s", spot, root.value("name", "Group").c_str());
    root["name"] = name;
    root["parent"] = m_ContainerId;
    root["position"] = Vec(0, 0, originZ);
    // The component's fields are replaced whole: the detector list and the spot come from this
    // placement, and other fields in the template are dropped.
    for (auto& c : root["components"])
        if (c.value("type", "") == "RunnerObjectGroup") c["fields"] = oj{{"m_Objects", refs}, {"m_AssignedSpot", spot}};
    m_Objects.push_back(root);
    for (size_t k : children) {
        oj o = objects[k];
        RemapRefs(o, ids, file, "/objects/" + std::to_string(k));
        const long long id = ids[IdOf(o, k)];
        o["id"] = id;
        o["parent"] = ids[rootId];
        o["position"] = Vec(placed[id].first);
        const glm::vec3 euler = placed[id].second;
        // A turn below 0.001 counts as none, and the key is then removed so that the template's
        // own rotation does not stay behind. Other angles keep two decimals.
        if (glm::length(euler) > 1e-3f) o["rotation"] = Vec(euler, 100);
        else o.erase("rotation");
        for (auto& c : o["components"])
            if (c.value("type", "") == "NearestPointDetector") c["fields"] = oj{{"m_OffsetPos", Vec(offsets[id])}};
        m_Objects.push_back(o);
    }
}

void Builder::PlaceScenery() {
    const RunnerGenerator& g = *m_Gen;
    const auto& env = *g.m_EnvironmentData;
    const std::string file = AssetFile(env);
    std::map<const eng::GameObject*, std::string> names;
    CollectTemplateNames(eng::ReadJsonFile(file), names);
    // The container is made even when there are no scenery spots, because AddGenerator refers to
    // its id.
    m_SceneryId = NewId();
    m_Objects.push_back(oj{{"id", m_SceneryId}, {"name", "Scenery"}, {"parent", m_LevelId}});
    if (g.m_TotalEnvironmentSpot == 0) return;
    auto list = env.GetObjectList();
    if (list.empty()) Fail(file, "/fields/m_EnvironmentTemplates", "no scenery templates for the environment spots");
    // The offset range is positive and gets mirrored by side, so its minimum must clear the edge
    // by more than 0.5: above 3.5 for a track 6 wide.
    const float half = g.m_PlatformSize.x / 2;
    if (!(env.m_PlacementOffsetX.x > half + 0.5f) || env.m_PlacementOffsetX.y < env.m_PlacementOffsetX.x)
        Fail(file, "/fields/m_PlacementOffsetX",
             "needs min beyond the track's edge (" + std::to_string(half + 0.5f) + ") and max at least min");
    if (env.m_PlacementOffsetY.y < env.m_PlacementOffsetY.x) Fail(file, "/fields/m_PlacementOffsetY", "max below min");
    if (!(env.m_ObjectSpace >= 0)) Fail(file, "/fields/m_ObjectSpace", "must be 0 or more");
    size_t next = 0;
    // The spots reach 10 beyond both ends of the track. A length of 250 and 27 spots give a step
    // of 10 and centres from -5 to 255, before the random shift of up to half of m_ObjectSpace.
    const float step = (m_Length + 20) / float(g.m_TotalEnvironmentSpot);
    for (int s = 0; s < g.m_TotalEnvironmentSpot; ++s)
        for (float side : {-1.0f, 1.0f}) {
            // A list is used up before the next one is asked for, so the entries of one list all
            // appear before the templates come round again.
            if (next == list.size()) {
                list = env.GetObjectList();
                next = 0;
            }
            const eng::GameObject* proto = list[next++].get();
            auto it = proto ? names.find(proto) : names.end();
            if (it == names.end()) Fail(file, "/fields/m_EnvironmentTemplates", "an entry is not a template");
            // Four draws for each object, in this order and each in its own statement. C++ does
            // not fix the order in which function arguments are evaluated, so folding the draws
            // into one call could give different scenes on different compilers.
            const float x = side * eng::Random::Range(env.m_PlacementOffsetX.x, env.m_PlacementOffsetX.y);
            const float y = eng::Random::Range(env.m_PlacementOffsetY.x, env.m_PlacementOffsetY.y);
            const float z = -10 + step * (float(s) + 0.5f) + eng::Random::Range(-env.m_ObjectSpace / 2, env.m_ObjectSpace / 2);
            const float yaw = eng::Random::Range(0.0f, 360.0f);
            const long long id = NewId();
            char name[64];
            std::snprintf(name, sizeof name, "Scenery%02d%s", s, side < 0 ? "L" : "R");
            m_Objects.push_back(oj{{"id", id},
                                   {"name", name},
                                   {"parent", m_SceneryId},
                                   {"template", it->second},
                                   {"position", Vec(glm::vec3(x, y, z), 100)},
                                   {"rotation", Vec(glm::vec3(0, yaw, 0), 10)}});
            m_SceneryRefs.push_back(oj{{"object", id}});
        }
}

// z walks forward from the merge line past the gate rows and the finish line to the bonus part.
// ReadDescription has already checked that the track is long enough for the same sums.
void Builder::BuildExit() {
    const ExitSpec& x = m_Desc.exit;
    float z = m_MergeZ + x.firstRow;
    int row = 0;
    for (const GateRowSpec& r : x.gateRows) {
        const auto gate = [](const GateSpec& s) {
            return oj{{"_gateType", eng::EnumName(s.type)}, {"_startValue", s.start}, {"_addValue", s.add}};
        };
        char name[32];
        std::snprintf(name, sizeof name, "ExitGateRow%d", row++);
        m_Objects.push_back(oj{{"id", NewId()},
                               {"name", name},
                               {"parent", m_LevelId},
                               {"template", x.gateRowTemplate},
                               {"position", Vec(0, 0, z)},
                               {"overrides", oj{{"Left/WeaponGate", gate(r.left)}, {"Right/WeaponGate", gate(r.right)}}}});
        z += x.rowSpacing;
    }
    // The loop ends one spacing past the last row, and finishGap counts from the row itself. With
    // the merge line at 200 and two rows at the defaults, z goes 215, 220, 225, back to 220, and
    // the finish line stands at 224.
    if (!x.gateRows.empty()) z -= x.rowSpacing;
    z += x.finishGap;
    // Kept in a variable because the HighScore object refers to the finish line by this id.
    const long long finishId = NewId();
    m_Objects.push_back(
        oj{{"id", finishId}, {"name", "FinishLine"}, {"parent", m_LevelId}, {"template", x.finishTemplate}, {"position", Vec(0, 0, z)}});
    m_Objects.push_back(oj{{"id", NewId()},
                           {"name", "HighScore"},
                           {"parent", m_LevelId},
                           {"template", x.highScoreTemplate},
                           {"overrides", oj{{"HighScoreController", oj{{"m_FinishLine", ComponentRef(finishId, "Transform")}}}}}});
    z += x.bonusGap;
    const BonusSpec& b = m_Desc.bonus;
    // Taken before the blocks are made, since they name it as their parent. The parent object
    // itself is written after the loop, when the list of healths is full.
    const long long blocksId = NewId();
    oj healths = oj::array(), blocks = oj::array();
    // Blocks are listed row by row, and the health list follows the same order beside the column
    // count. Three columns 1.8 apart stand at -1.8, 0 and 1.8. Their z counts from the BonusBlocks
    // object, not from the level.
    for (int r = 0; r < b.rows; ++r)
        for (int c = 0; c < b.columns; ++c) {
            const long long id = NewId();
            char name[32];
            std::snprintf(name, sizeof name, "Block%d%d", r, c);
            blocks.push_back(oj{{"id", id},
                                {"name", name},
                                {"parent", blocksId},
                                {"template", b.blockTemplate},
                                {"position", Vec((float(c) - float(b.columns - 1) / 2) * b.columnSpacing, 0, float(r) * b.rowSpacing)}});
            healths.push_back(ComponentRef(id, "BuggyLevelObstacleHealth"));
        }
    m_Objects.push_back(oj{{"id", blocksId},
                           {"name", "BonusBlocks"},
                           {"parent", m_LevelId},
                           {"position", Vec(0, 0, z)},
                           {"components", oj::array({oj{{"type", "HealthFixer"},
                                                        {"fields", oj{{"healths", healths},
                                                                      {"_basicObstacleColumnCount", b.columns},
                                                                      {"_basicObstacleHealthStartValue", b.healthStart},
                                                                      {"_basicObstacleHealthAdditionValue", b.healthAdd}}}}})}});
    for (auto& o : blocks) m_Objects.push_back(o);
    // Tiles are children of the level and not of BonusBlocks, so their z includes the start of the
    // bonus part. The tenth row with eight colours takes index min(9, 7) = 7. An empty colour list
    // gives no tiles, which also keeps size() - 1 from wrapping.
    for (int r = 0; r < b.rows && !b.tileColors.empty(); ++r) {
        const eng::Color& colour = b.tileColors[std::min<size_t>(size_t(r), b.tileColors.size() - 1)];
        m_Objects.push_back(oj{{"id", NewId()},
                               {"name", "EndingTile" + std::to_string(r + 1)},
                               {"parent", m_LevelId},
                               {"template", b.tileTemplate},
                               {"position", Vec(0, 0, z + float(r) * b.rowSpacing)},
                               {"overrides", oj{{"EndingGroundController", oj{{"RuntimeColor", eng::WriteValue(colour)}}},
                                                {"MultiplierLabel/Text", oj{{"m_Text", "X" + std::to_string(r + 1)}}}}}});
    }
    // The trigger moves itself on by the track's length when the level starts.
    m_Objects.push_back(oj{{"id", NewId()},
                           {"name", "LevelComplete"},
                           {"parent", m_LevelId},
                           {"template", x.levelCompleteTemplate},
                           {"position", Vec(0, 0, -3)}});
}

// Runs last because it needs the ids left by BuildTrack, PlaceGroups and PlaceScenery. The record
// is copied as the description wrote it, then gets the four fields that ReadDescription does not
// allow there.
void Builder::AddGenerator() {
    oj fields = m_DescJson["generator"];
    fields["m_Path"] = ComponentRef(m_TrackId, "Spline");
    fields["m_LevelContainer"] = oj{{"object", m_ContainerId}};
    fields["m_EnvironmentContainer"] = oj{{"object", m_SceneryId}};
    fields["m_SpawnedEnvironments"] = m_SceneryRefs;
    m_Objects.push_back(oj{{"id", NewId()},
                           {"name", "Generator"},
                           {"parent", m_LevelId},
                           {"components", oj::array({oj{{"type", "RunnerGenerator"}, {"fields", fields}}})}});
}

// Checks the name before a path is made from it, then runs the steps in the one order that suits
// them: ids are reserved before new ones are given out, the spline exists before groups are
// snapped to it, and groups are placed before the runner is checked against them.
std::string Builder::Build() {
    if (!eng::IsSafeContentName(m_Name, false)) Fail("", "", "\"" + m_Name + "\" is not a valid level name");
    ReadDescription();
    ReadLook();
    BuildTrack();
    PlaceGroups();
    PlaceRunner();
    PlaceScenery();
    BuildExit();
    AddGenerator();
    oj scene{{"$comment", m_Desc.comment.empty() ? m_Name : m_Desc.comment}, {"objects", m_Objects}};
    // The exact text matters, since check mode compares it with the file on disk: a change to the
    // indent or the final newline makes existing scenes count as different.
    std::string text = scene.dump(1) + "\n";

    // The engine builds the result once: a fault the checks above missed stops it here.
    const std::string label = "scenes/" + m_Name + ".scene.json (as built from " + m_DescFile + ")";
    // Parses the finished text instead of using the scene object, so the trial run reads what the
    // file will hold.
    const nlohmann::json built = eng::ParseJsonText(text, label);
    eng::ObjectBuilder b(label, built);
    // The trial objects go into a scene of their own. Discard runs on success and on failure, and
    // the rethrow passes the engine's error on unchanged.
    eng::Scene* scratch = eng::SceneManager::CreateScene("LevelBuilderCheck");
    try {
        b.Create(0, b.count(), scratch);
        b.ReadFields(0, b.count());
    } catch (...) {
        b.Discard();
        throw;
    }
    b.Discard();
    return text;
}

} // namespace

// Builds one level in a runtime that lives for this call and throws when something is wrong. The
// builder is declared after the runtime and so is destroyed first, which matters because it holds
// pointers to the runtime's objects.
std::string BuildLevelText(const std::string& assetsDir, const std::string& name) {
    eng::RuntimeOptions o;
    o.assetsDir = assetsDir;
    eng::Runtime runtime(o);
    // Layer names in the scenes come from the project's settings, as in the game.
    std::string layersError;
    if (!eng::Layers::LoadSettings(assetsDir + "/ProjectSettings.json", &layersError))
        throw ContentError(assetsDir + "/ProjectSettings.json", "", layersError);
    // A template or asset that fails to load says why in the error of the file that uses it.
    Builder builder(assetsDir, name);
    return builder.Build();
}

// Returns an empty string for success and a message otherwise; standard exceptions from building
// are turned into that message. With check set it compares the file on disk and writes nothing.
std::string BuildLevel(const std::string& assetsDir, const std::string& name, bool check) {
    std::string text;
    try {
        text = BuildLevelText(assetsDir, name);
    } catch (const std::exception& e) {
        return e.what();
    }
    const fs::path out = fs::path(assetsDir) / "scenes" / (name + ".scene.json");
    if (check) {
        // Binary mode turns off newline translation, so the comparison is byte for byte. A file
        // that cannot be opened is reported the same way as one that differs.
        std::ifstream in(out, std::ios::binary);
        std::stringstream shipped;
        shipped << in.rdbuf();
        if (!in || shipped.str() != text)
            return out.string() + ": differs from what " + name + ".level.json builds; run level-builder " + name;
        return "";
    }
    // The text goes to a neighbouring file that is then renamed over the scene, so a failed write
    // leaves the old scene whole. The inner block closes the stream before the rename, and the
    // flush makes write errors show up in the test after it.
    const fs::path tmp = out.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << text;
        f.flush();
        if (!f) {
            std::error_code ec;
            fs::remove(tmp, ec);
            return tmp.string() + ": could not be written";
        }
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) {
        fs::remove(tmp, ec);
        return out.string() + ": could not be replaced: " + ec.message();
    }
    return "";
}

// Gives level names without their suffix, sorted because directory order is unspecified. If the
// folder cannot be opened, the error code form yields no entries and the list is empty. A file
// named just ".level.json" is passed over, as it would give an empty name.
std::vector<std::string> ListLevels(const std::string& assetsDir) {
    std::vector<std::string> names;
    std::error_code ec;
    const std::string suffix = ".level.json";
    for (const auto& e : fs::directory_iterator(fs::path(assetsDir) / "levels", ec)) {
        const std::string f = e.path().filename().string();
        if (e.is_regular_file() && f.size() > suffix.size() && f.ends_with(suffix)) names.push_back(f.substr(0, f.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace levelbuilder
