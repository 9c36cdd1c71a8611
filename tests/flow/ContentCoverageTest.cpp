/*
 * Two tests hold the JSON of the shipped scenes and templates against what the code expects of it.
 * ShippedContent lists the files, ForEachComponent walks the components in each one, and the
 * callbacks gather type names or asset references into sets. The first test compares the type
 * names with the TypeRegistry and kNotInContent in both directions, so the list of exceptions has
 * to match the unused types exactly. The second looks into the fields of feedback and weapon
 * components and follows each audio reference to its file on disk.
 */
#include <cxxabi.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "flow/GameFixture.h"
#include "platform/base/Object.h"
#include "platform/serialize/JsonFile.h"
#include "platform/serialize/TypeRegistry.h"

namespace fs = std::filesystem;

namespace {

// Game component types no shipped scene or template carries, each with the reason.
const std::map<std::string, std::string> kNotInContent = {
    {"JumpModifier", "kit sample: the pads drive the runner's jump system; no content starts a modifier"},
    {"SpeedModifier", "kit sample: the pads drive the runner's speed system; no content starts a modifier"},
    {"FlyModifier", "kit sample: the pads drive the runner's fly system; no content starts a modifier"},
    {"ConnectionSelectSystem", "kit sample: every track is straight, so no junction has a branch to pick"},
    {"RoutineStarter", "made by code at run time as the host of a routine, never authored"},
    {"ObjectPool", "made by code at run time as a pooler's waiting pool, never authored"},
    {"WeaponPointPositioner", "kit sample: it follows a solo-level start that no level has"},
    {"Obstacle", "kit sample: the game's obstacles are crash boxes the runner's own handler knows by tag"},
};

// type_index gives the mangled name. __cxa_demangle returns a malloc'd buffer, so the unique_ptr
// releases it with free, not delete. If demangling fails the raw name comes back, which has no
// "::" for the namespace checks to match.
std::string Demangled(const std::type_index& t) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> s(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && s ? std::string(s.get()) : std::string(t.name());
}

// The game's own component types: not the engine's (namespace eng), not the tests' helpers, and
// not the screens, which are laid out in the UI scene and tested there.
bool IsGameplayComponent(const eng::TypeInfo& t) {
    if (t.kind != eng::TypeKind::Component) return false;
    const std::string n = Demangled(t.type);
    // rfind with position 0 can match only at the start, so it works as a prefix test: eng::X is
    // dropped, while Game::eng::X would stay.
    return n.rfind("eng::", 0) != 0 && n.rfind("testing_support::", 0) != 0 && n.find("::UI::") == std::string::npos &&
           n.rfind("Vantorix::UI::", 0) != 0;
}

struct Content {
    std::vector<fs::path> files;
    std::vector<std::string> templates; // names as Instantiate takes them
};

Content ShippedContent() {
    Content c;
    const fs::path root(GAME_ASSETS_DIR);
    for (const auto& e : fs::directory_iterator(root / "scenes"))
        if (e.path().string().ends_with(".scene.json")) c.files.push_back(e.path());
    for (const auto& e : fs::recursive_directory_iterator(root / "templates")) {
        const std::string p = e.path().string();
        if (!p.ends_with(".template.json")) continue;
        c.files.push_back(e.path());
        // The name is the path below templates with forward slashes and without the 14-character
        // suffix: a/b.template.json becomes a/b.
        std::string name = fs::relative(e.path(), root / "templates").generic_string();
        c.templates.push_back(name.substr(0, name.size() - std::string(".template.json").size()));
    }
    return c;
}

// Calls f(component json, file, object id) for every component of every object in a file.
template <class F>
void ForEachComponent(const fs::path& file, F&& f) {
    // Missing objects or components arrays read as empty, and an entry without a type is skipped,
    // so a file can pass through here with no call to f.
    const nlohmann::json doc = eng::ReadJsonFile(file.string());
    for (const auto& o : doc.value("objects", nlohmann::json::array()))
        for (const auto& c : o.value("components", nlohmann::json::array()))
            if (c.is_object() && c.contains("type")) f(c, o.value("id", 0));
}

// Every {"asset": "..."} reference under a JSON value.
void CollectAssets(const nlohmann::json& j, std::set<std::string>& out) {
    if (j.is_object()) {
        // An object counts as a reference when asset is its single key; with a second key beside
        // it the string is ignored, but the values are still searched. The set keeps one copy of a
        // name used in many places.
        if (j.size() == 1 && j.contains("asset") && j["asset"].is_string()) out.insert(j["asset"].get<std::string>());
        for (const auto& [k, v] : j.items()) CollectAssets(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) CollectAssets(v, out);
    }
}

} // namespace

TEST_F(GameFixture, ContentCoverageEveryGameplayTypeIsInShippedContent) {
    const Content content = ShippedContent();
    // Stops here when the folder scan finds too little, before the checks below judge the types
    // against incomplete content.
    ASSERT_GT(content.templates.size(), 20u);
    // Every template loads.
    for (const auto& name : content.templates) {
        SCOPED_TRACE(name);
        EXPECT_NE(eng::SceneManager::GetTemplate(name), nullptr);
    }
    std::set<std::string> used;
    for (const auto& f : content.files)
        ForEachComponent(f, [&](const nlohmann::json& c, long long) { used.insert(c["type"].get<std::string>()); });

    // A type counts as used when a shipped component is of it or of a type made from it.
    std::vector<std::unique_ptr<eng::Object>> samples;
    // A name that is not registered, or whose type has no create function, gives no sample and so
    // cannot vouch for a base type.
    for (const auto& name : used)
        if (const eng::TypeInfo* t = eng::TypeRegistry::Find(name); t && t->create) samples.emplace_back(t->create());
    std::set<std::string> unused;
    for (const eng::TypeInfo* t : eng::TypeRegistry::All()) {
        if (!IsGameplayComponent(*t) || used.count(t->name)) continue;
        bool base = false;
        // Asking real objects is what lets a derived component count for its base: if content
        // holds only a subclass, the base is not reported.
        for (const auto& s : samples) base = base || t->isInstance(s.get());
        if (!base) unused.insert(t->name);
    }
    for (const auto& name : unused)
        EXPECT_TRUE(kNotInContent.count(name)) << name << " is in no shipped scene or template; use it, or list it with its reason";
    for (const auto& [name, why] : kNotInContent) {
        EXPECT_TRUE(unused.count(name)) << name << " is listed as not in content, but content uses it (or it is no longer registered)";
        EXPECT_FALSE(why.empty());
    }
    // The list has eight entries now, so a ninth fails here until the bound is raised too.
    EXPECT_LE(kNotInContent.size(), 8u);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
}

TEST_F(GameFixture, ContentCoverageFeedbacksAndSoundsPlaySomething) {
    const Content content = ShippedContent();
    const fs::path root(GAME_ASSETS_DIR);
    std::set<std::string> assets;
    for (const auto& f : content.files) {
        ForEachComponent(f, [&](const nlohmann::json& c, long long id) {
            const std::string type = c["type"];
            const nlohmann::json fields = c.value("fields", nlohmann::json::object());
            const std::string where = f.filename().string() + " object " + std::to_string(id) + " " + type;
            if (type == "FeedbackPlayer") {
                EXPECT_FALSE(fields.value("m_Feedbacks", nlohmann::json::array()).empty()) << where << " plays no feedback";
            }
            if (type == "VantorixFeedbackSound") {
                // contains has to come first: fields is const, and operator[] on a const json
                // object must not be asked for a missing key.
                const bool fixed = fields.contains("Sfx") && !fields["Sfx"].is_null();
                const bool random = !fields.value("RandomSfx", nlohmann::json::array()).empty();
                EXPECT_TRUE(fixed || random) << where << " has no clip";
            }
            // Slots whose answer the player must see: a volley's muzzle, a bought upgrade.
            for (const auto& [owner, slot] : {std::pair{"HandWeaponController", "m_ShootFB"}, std::pair{"RunnerPlayer", "m_IncrementalFB"}})
                if (type == owner) {
                    EXPECT_TRUE(fields.contains(slot) && !fields[slot].is_null()) << where << " leaves " << slot << " unset";
                }
            CollectAssets(fields, assets);
        });
    }
    int clips = 0;
    for (const auto& a : assets) {
        // assets also holds references that are not audio. Each distinct Audio name is counted
        // once, however many components use it.
        if (a.rfind("Audio/", 0) != 0) continue;
        SCOPED_TRACE(a);
        ++clips;
        const fs::path asset = root / "Resources" / (a + ".asset.json");
        // The fatal checks end the test at the first broken reference, because the steps after
        // them need the asset file and its m_File name.
        ASSERT_TRUE(fs::exists(asset));
        const std::string file = eng::ReadJsonFile(asset.string()).at("fields").value("m_File", "");
        ASSERT_FALSE(file.empty());
        EXPECT_GT(fs::file_size(root / file), 44u) << file << " holds no samples";
    }
    EXPECT_GT(clips, 10);
    EXPECT_TRUE(assets.count("Audio/fanfare")) << "the level-complete fanfare is played by no content";
}
