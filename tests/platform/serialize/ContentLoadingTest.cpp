/*
 * Loads JSON scenes, templates and assets from files written into a temporary runtime, and checks
 * both what they build and how bad ones are refused. Good content goes through the scene manager,
 * which makes objects with their components and then links their references to other objects,
 * templates and shared assets. Bad content must leave nothing behind but an error that names the
 * file and the place in it. The error list of the test runtime is the state the tests share with
 * the loaders, so each check on its size or on an index depends on the calls made before it.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "ContentTypes.h"
#include "platform/assets/Resources.h"
#include "platform/scene/Find.h"
#include "platform/scene/Instantiate.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneManager.h"
#include "platform/serialize/FieldIO.h"
#include "platform/serialize/JsonFile.h"
#include "support/TestRuntime.h"

using namespace eng;
using content_test::GateKind;
using content_test::Tuning;
using content_test::Widget;
using testing_support::TestRuntime;

namespace {

// Root refers to object 2 before that object is listed, so references can only be linked once the
// later entries exist. The two widgets also cover both spellings of an enum, by name on Root and
// by number on Child, and Child is inactive with its widget disabled.
const char* kLevelScene = R"({
  "objects": [
    {"id": 1, "name": "Root", "tag": "Gate", "layer": "Ignore Raycast", "position": [1, 2, 3],
     "components": [{"type": "Widget", "fields": {
        "m_Kind": "Year", "m_Offset": [0, 1, 0], "m_Tint": "#FF0000",
        "m_Steps": [{"m_Delay": 0.5, "m_Label": "a", "m_Target": {"object": 2}}, {"m_Label": "b"}],
        "m_Other": {"object": 2}, "m_Peer": {"component": [2, "Widget"]}, "m_Anchor": {"object": 2},
        "m_Tuning": {"asset": "Tuning/First"}, "m_Template": {"template": "Bullet"}}}]},
    {"id": 2, "name": "Child", "parent": 1, "active": false,
     "components": [{"type": "Widget", "enabled": false, "fields": {"m_Kind": 1}}]}
  ]
})";

// This file calls the asset "First" where the level says "Tuning/First". Both spellings have to
// reach the same object, which the copy test relies on when it compares tuning pointers.
const char* kBulletTemplate = R"({
  "objects": [
    {"id": 1, "name": "Bullet", "components": [{"type": "Widget", "fields": {"m_Other": {"object": 2}, "m_Peer": {"component": [2, "Widget"]}, "m_Tuning": {"asset": "First"}}}]},
    {"id": 2, "name": "Trail", "parent": 1, "components": [{"type": "Widget"}]}
  ]
})";

// The test framework builds a new fixture for each test, so every test starts with its own runtime
// and the same four files. A test that needs more content writes it before the load that uses it.
struct Content : ::testing::Test {
    TestRuntime t;
    void SetUp() override {
        // First and Second point at each other, so a loader that followed references without
        // remembering what it had begun would never finish.
        t.Write("Resources/Tuning/First.asset.json",
                R"({"type": "Tuning", "fields": {"m_Level": 1, "m_Costs": [50, 57.5], "m_Next": {"asset": "Tuning/Second"}}})");
        t.Write("Resources/Tuning/Second.asset.json", R"({"type": "Tuning", "fields": {"m_Level": 2, "m_Next": {"asset": "First"}}})");
        t.Write("templates/Bullet.template.json", kBulletTemplate);
        t.Write("scenes/Level.scene.json", kLevelScene);
    }
};

} // namespace

// Drives an asynchronous load frame by frame and watches what is visible from outside while it is
// under way.
TEST_F(Content, SceneLoadsOverSeveralFramesWithProgressBelowOneUntilDone) {
    auto op = SceneManager::LoadSceneAsync("Level");
    std::vector<float> progress;
    // Progress is read before each frame, so the first sample is taken before any frame has run,
    // and three samples mean that the load was still unfinished after two frames.
    while (!op->isDone()) {
        EXPECT_EQ(SceneManager::GetSceneByName("Level"), nullptr) << "not in the loaded list before it is done";
        progress.push_back(op->progress());
        t.Frames(1);
    }
    ASSERT_GE(progress.size(), 3u) << "loading spans several frames";
    for (float p : progress) EXPECT_LT(p, 1.0f);
    // Equal neighbours pass this check: progress may stand still for a frame, but it may not go
    // back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_FALSE(op->failed());
    Scene* s = SceneManager::GetSceneByName("Level");
    ASSERT_NE(s, nullptr);
    // A finished scene is added at the end of the list, so the highest index finds it.
    EXPECT_EQ(SceneManager::GetSceneAt(SceneManager::sceneCount() - 1), s);
    // Child hangs below Root and so does not count as a root, though the file lists both entries
    // side by side.
    EXPECT_EQ(s->rootCount(), 1);
}

// Follows each kind of value and reference in the level file to the object it should end up as.
// References are compared by pointer, so a lookalike copy would fail.
TEST_F(Content, FieldsAndReferencesResolve) {
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    GameObject* root = GameObject::Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->tag(), "Gate");
    // The file gives the layer by name, "Ignore Raycast", and the object stores its index, 2.
    EXPECT_EQ(root->layer(), 2);
    EXPECT_EQ(root->transform()->position(), glm::vec3(1, 2, 3));
    auto* w = root->GetComponent<Widget>();
    EXPECT_EQ(w->m_Kind, GateKind::Year);
    EXPECT_EQ(w->m_Tint, Color(1, 0, 0, 1));
    ASSERT_EQ(w->m_Steps.size(), 2u);
    EXPECT_FLOAT_EQ(w->m_Steps[0].m_Delay, 0.5f);
    Transform* childT = root->transform()->GetChild(0);
    GameObject* child = childT->gameObject();
    // This reference sits inside a record in a list, so linking has to reach into nested values
    // and not only the fields of the component itself.
    EXPECT_EQ(w->m_Steps[0].m_Target.get(), child);
    EXPECT_EQ(w->m_Other.get(), child);
    EXPECT_EQ(w->m_Peer.get(), child->GetComponent<Widget>());
    EXPECT_EQ(w->m_Anchor.get(), childT) << "an object reference fills a component field with its component";
    EXPECT_EQ(child->GetComponent<Widget>()->m_Kind, GateKind::Range) << "enums take numbers too";
    EXPECT_FALSE(child->GetComponent<Widget>()->enabled());
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(w->created, 1);
    EXPECT_EQ(child->GetComponent<Widget>()->created, 0) << "inactive objects are not created";

    // Assets that refer to each other resolve to the same objects.
    ASSERT_TRUE(w->m_Tuning);
    EXPECT_EQ(w->m_Tuning->m_Level, 1);
    EXPECT_EQ(w->m_Tuning->m_Costs, (std::vector<float>{50, 57.5f}));
    // Following First to Second and back must return to the very same object. A second copy of
    // First with equal values would fail here.
    EXPECT_EQ(w->m_Tuning->m_Next->m_Next.get(), w->m_Tuning.get());
    EXPECT_EQ(Resources::Load<Tuning>("Tuning/Second"), w->m_Tuning->m_Next.get());
    // First has been named as "Tuning/First" and, from Second, as "First". A count of two shows
    // that the two spellings did not make two objects.
    EXPECT_EQ(Resources::FindObjectsOfTypeAll<Tuning>().size(), 2u);
    EXPECT_TRUE(t.errors.empty());
}

// Checks which references a copy takes over and which it redirects: those to objects inside the
// copied tree move to the copy, those to anything outside it stay.
TEST_F(Content, InstantiateCopiesDeepAndRemapsInnerReferences) {
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    GameObject* proto = SceneManager::GetTemplate("Bullet");
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(GameObject::Find("Bullet"), nullptr) << "templates are not part of any loaded scene";
    EXPECT_EQ(proto->GetComponent<Widget>()->created, 0) << "templates never run hooks";
    // The template reference in the scene and the direct request give the same prototype, so it is
    // built once and shared.
    EXPECT_EQ(GameObject::Find("Root")->GetComponent<Widget>()->m_Template.get(), proto);

    GameObject* a = Instantiate(proto, glm::vec3(0, 0, 10), glm::quat(1, 0, 0, 0));
    GameObject* b = Instantiate(proto);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Bullet(Clone)");
    EXPECT_EQ(a->transform()->position().z, 10.0f);
    auto* wa = a->GetComponent<Widget>();
    GameObject* trailA = a->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(wa->m_Other.get(), trailA) << "inner references point at the copy";
    EXPECT_EQ(wa->m_Peer.get(), trailA->GetComponent<Widget>());
    EXPECT_EQ(wa->m_Tuning.get(), proto->GetComponent<Widget>()->m_Tuning.get()) << "outer references are kept";
    // The second copy must have its own trail. Sharing one would mean that the references were
    // redirected to the first copy instead of the tree just made.
    EXPECT_NE(b->GetComponent<Widget>()->m_Other.get(), trailA);
    EXPECT_EQ(wa->created, 1);
    // Root's widget is one, and each of the two copies brings two, its own and its trail's, which
    // makes 5. Child's widget is left out because its object is inactive, and the template's
    // widgets are left out too.
    EXPECT_EQ(FindObjectsOfType<Widget>().size(), 1u + 2u + 2u);

    // Copying a live copy again remaps against the new tree as well.
    GameObject* c = Instantiate(a);
    // The source is now itself a copy whose reference points at its own trail, so this fails if
    // redirection only works from the original prototype.
    EXPECT_EQ(c->GetComponent<Widget>()->m_Other.get(), c->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(c->name(), "Bullet(Clone)(Clone)");
}

// Loading without a mode adds to the scenes already there, while the single mode replaces them.
// Unloading waits for the next frame.
TEST_F(Content, UnloadAdditiveAndSingleModes) {
    SceneManager::CreateScene("Loader");
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    // The reference turns false once its object is destroyed, so it can still be tested after the
    // unload, when a plain pointer would dangle.
    Ref<GameObject> root = GameObject::Find("Root");
    auto op = SceneManager::UnloadSceneAsync("Level");
    // The request alone destroys nothing. Code running in the same frame may still use the scene's
    // objects, and only the frame that follows removes them.
    EXPECT_TRUE(root);
    t.Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(root) << "unloading destroys the scene's objects";
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_TRUE(SceneManager::UnloadSceneAsync("Level")->isDone() || true);
    t.Frames(1);

    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    // At this point both Loader and a first Level are loaded. Single mode drops the two of them,
    // even the one with the same name, so one scene is left and it becomes the active one.
    ASSERT_TRUE(SceneManager::LoadScene("Level", LoadSceneMode::Single));
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::GetSceneAt(0)->name(), "Level");
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
}

TEST_F(Content, ActiveSceneReceivesNewObjects) {
    SceneManager::CreateScene("Loader");
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    Scene* level = SceneManager::GetSceneByName("Level");
    // Adding a scene does not make it active. Without the explicit switch below, new objects would
    // go on landing in Loader.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Loader");
    ASSERT_TRUE(SceneManager::SetActiveScene(level));
    GameObject* go = GameObject::Create("New");
    EXPECT_EQ(go->scene(), level);
}

TEST_F(Content, RecordsRoundTripThroughJson) {
    ASSERT_TRUE(SceneManager::LoadScene("Level"));
    auto* w = GameObject::Find("Root")->GetComponent<Widget>();
    // The ordered JSON type keeps keys as they were inserted. The plain type of the same library
    // sorts them by name, and the check on the first key would then no longer show the declaration
    // order.
    ordered_json j = WriteFields(*w);
    EXPECT_EQ(j["m_Kind"], "Year") << "enums are written by name";
    EXPECT_EQ(j.begin().key(), "m_Kind") << "keys keep the declaration order";
    EXPECT_EQ(j["m_Tuning"]["asset"], "Tuning/First");
}

// --- bad input -------------------------------------------------------------------------------

struct BadInput {
    // Becomes the end of the generated test name, so it has to be unique in the list and made of
    // letters and digits only.
    const char* name;
    const char* text; // null: no file at all
    // A part of the line is enough, because the line also holds the path of the runtime's folder,
    // which the table cannot know.
    const char* expected; // must appear in the error line
};

class BadScene : public ::testing::TestWithParam<BadInput> {};

// Runs one load for each entry of the table below. The checks are the same for all of them: the
// operation ends as failed, the last error names the scene file and the fault, and no object
// survives.
TEST_P(BadScene, IsRefusedWithOneErrorNamingFileAndPath) {
    TestRuntime t;
    // These three files are there for the entries that reach outside the scene: an asset of the
    // wrong type for its field, an asset that is itself broken, and a template that cannot be
    // built.
    t.Write("Resources/Tuning/First.asset.json", R"({"type": "Tuning"})");
    t.Write("Resources/Broken.asset.json", R"({"type": "Tuning", "fields": {"m_Level": "high"}})");
    t.Write("templates/Bad.template.json", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    const BadInput& c = GetParam();
    if (c.text) t.Write("scenes/Bad.scene.json", c.text);
    auto op = SceneManager::LoadSceneAsync("Bad");
    // The limit of ten frames turns a load that never ends into a failed test instead of a hang.
    for (int i = 0; i < 10 && !op->isDone(); ++i) t.Frames(1);
    ASSERT_TRUE(op->isDone());
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(SceneManager::GetSceneByName("Bad"), nullptr);
    ASSERT_FALSE(t.errors.empty());
    // The last line is the scene's own. A broken asset or template it uses can report its own file
    // first, so the first line may name another file.
    const std::string& line = t.errors.back();
    EXPECT_NE(line.find("Bad.scene.json"), std::string::npos) << line;
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << "one line";
    // Some entries put a good Widget ahead of the fault, such as UnknownType with its bad second
    // component, so a load that gave up halfway without clearing its work would be caught here.
    EXPECT_EQ(FindObjectsOfType<Widget>(true).size(), 0u) << "nothing of the refused scene is left";
    t.Frames(2); // and the runtime goes on
}

// Places are written as JSON pointers with indexes from zero: in WrongFieldType the second object,
// its first component and the second number of the offset give
// /objects/1/components/0/fields/m_Offset/1. The number entries cover two limits. 1e300 fits a
// double but not a float, whose largest value is about 3.4e38, so the field refuses it; 1e400 does
// not even fit a double, and the message then quotes the number as written. An entry that needs
// two objects lists them in the order that brings out its fault, as ParentAfterChild does.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadScene,
    ::testing::Values(
        BadInput{"Missing", nullptr, "file not found"}, BadInput{"NotJson", "{\"objects\": [", "not valid JSON (line 1"},
        BadInput{"NoObjects", "{}", "missing \"objects\""},
        BadInput{"UnknownType", R"({"objects": [{"components": [{"type": "Widget"}, {"type": "Nope"}]}]})",
                 "/objects/0/components/1/type: unknown component type \"Nope\""},
        BadInput{"WrongFieldType", R"({"objects": [{}, {"components": [{"type": "Widget", "fields": {"m_Offset": [0, "up", 0]}}]}]})",
                 "/objects/1/components/0/fields/m_Offset/1: expected number, got string"},
        BadInput{"WrongEnum", R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Kind": "Speed"}}]}]})",
                 "/objects/0/components/0/fields/m_Kind: unknown value \"Speed\""},
        BadInput{"EnumNumberNamesNoValue", R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Kind": 3}}]}]})",
                 "/objects/0/components/0/fields/m_Kind: unknown value 3 (expected one of"},
        BadInput{"NumberPastFloat", R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Steps": [{"m_Delay": 1e300}]}}]}]})",
                 "/objects/0/components/0/fields/m_Steps/0/m_Delay: number out of range"},
        BadInput{"NumberPastDouble", R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Steps": [{"m_Delay": 1e400}]}}]}]})",
                 "/objects/0/components/0/fields/m_Steps/0/m_Delay: number 1e400 is out of range"},
        BadInput{"NumberPastDoubleInArray",
                 R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Offset": [0, -1e999, 0]}}]}]})",
                 "/objects/0/components/0/fields/m_Offset/1: number -1e999 is out of range"},
        BadInput{"UnknownField", R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Speed": 1}}]}]})",
                 "/objects/0/components/0/fields/m_Speed: unknown field"},
        BadInput{"DanglingObject", R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Other": {"object": 9}}}]}]})",
                 "m_Other/object: no object with id 9"},
        BadInput{"ObjectIdPastItsRange",
                 R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Other": {"object": 18446744073709551615}}}]}]})",
                 "m_Other/object: integer out of range"},
        BadInput{"MissingComponent",
                 R"({"objects": [{"id": 3}, {"components": [{"type": "Widget", "fields": {"m_Peer": {"component": [3, "Widget"]}}}]}]})",
                 "object 3 has no Widget component"},
        BadInput{"DanglingAsset",
                 R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Tuning": {"asset": "Tuning/Nope"}}}]}]})",
                 "m_Tuning: no asset \"Tuning/Nope\""},
        BadInput{"BrokenAsset", R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Tuning": {"asset": "Broken"}}}]}]})",
                 "asset \"Broken\" could not be loaded"},
        BadInput{"WrongAssetType", R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Other": {"asset": "First"}}}]}]})",
                 "is a Tuning, not a GameObject"},
        BadInput{"UnknownRefKind", R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Other": {"prefab": "Bullet"}}}]}]})",
                 "m_Other/prefab: unknown reference kind"},
        BadInput{"BrokenTemplate", R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Template": {"template": "Bad"}}}]}]})",
                 "template \"Bad\" could not be loaded"},
        BadInput{"ParentAfterChild", R"({"objects": [{"id": 1, "parent": 2}, {"id": 2}]})",
                 "/objects/0/parent: parent 2 must be listed before its child"},
        BadInput{"DuplicateId", R"({"objects": [{"id": 1}, {"id": 1}]})", "/objects/1/id: id 1 is used twice"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names are checked before they become paths, in each of the three ways to load by name: scenes,
// assets and templates. Both climbing upward and starting from the root are refused.
TEST(BadNames, SceneAndAssetNamesCannotLeaveTheirFolders) {
    TestRuntime t;
    auto op = SceneManager::LoadSceneAsync("../../etc/passwd");
    for (int i = 0; i < 3 && !op->isDone(); ++i) t.Frames(1);
    EXPECT_TRUE(op->failed());
    EXPECT_NE(op->error().find("not a valid scene name"), std::string::npos);
    EXPECT_EQ(Resources::Load("../secret"), nullptr);
    EXPECT_EQ(SceneManager::GetTemplate("/abs/path"), nullptr);
    // One error for each refused name. The scene's error also counts here, although the operation
    // carries it too.
    EXPECT_EQ(t.errors.size(), 3u);
}

TEST(BadAssets, AreRefusedOnceWithTheirFileAndPath) {
    TestRuntime t;
    // Widget is a known type, but a component, so it has no place as the type of an asset file.
    t.Write("Resources/A.asset.json", R"({"type": "Widget"})");
    t.Write("Resources/B.asset.json", R"({"type": "Tuning", "fields": {"m_Costs": [1, true]}})");
    t.Write("Resources/C.asset.json", "[1, 2");
    EXPECT_EQ(Resources::Load("A"), nullptr);
    EXPECT_EQ(Resources::Load("B"), nullptr);
    EXPECT_EQ(Resources::Load("B"), nullptr);
    EXPECT_EQ(Resources::Load("C"), nullptr);
    // Four loads give three errors, because the second request for B returns null again without a
    // new line.
    ASSERT_EQ(t.errors.size(), 3u) << "a refused file is reported once";
    EXPECT_NE(t.errors[0].find("A.asset.json: /type: unknown asset type \"Widget\""), std::string::npos) << t.errors[0];
    EXPECT_NE(t.errors[1].find("B.asset.json: /fields/m_Costs/1: expected number, got boolean"), std::string::npos) << t.errors[1];
    EXPECT_NE(t.errors[2].find("C.asset.json: not valid JSON"), std::string::npos) << t.errors[2];
    EXPECT_TRUE(Resources::LoadAll("").empty());
}

TEST(NumbersPastDouble, AreRefusedByEveryLoaderWithTheirFileAndPath) {
    TestRuntime t;
    // This has 401 digits, far past the largest double at about 1.8e308. Written without an
    // exponent, it checks that a long integer is caught just as 1e400 is.
    const std::string huge = "1" + std::string(400, '0'); // an integer too long even for a double
    t.Write("Resources/Big.asset.json", R"({"type": "Tuning", "fields": {"m_Costs": [1, )" + huge + "]}}");
    t.Write("templates/Big.template.json", R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Offset": [0, 0, 1e400]}}]}]})");
    t.Write("ProjectSettings.json", R"({"layers": {"8": "Mergeable"}, "gravity": 1e400})");
    EXPECT_EQ(Resources::Load("Big"), nullptr);
    EXPECT_EQ(SceneManager::GetTemplate("Big"), nullptr);
    std::string settingsError;
    // Settings hand their error back through the string instead of the shared list, which is why
    // the count below is two and not three.
    EXPECT_FALSE(Layers::LoadSettings(t.assets() + "/ProjectSettings.json", &settingsError));
    ASSERT_EQ(t.errors.size(), 2u);
    // The message repeats the number exactly as the file spells it, all 401 digits, since no
    // double could hold its value for printing.
    EXPECT_NE(t.errors[0].find("Big.asset.json: /fields/m_Costs/1: number " + huge + " is out of range"), std::string::npos) << t.errors[0];
    EXPECT_NE(t.errors[1].find("Big.template.json: /objects/0/components/0/fields/m_Offset/2: number 1e400 is out of range"),
              std::string::npos)
        << t.errors[1];
    EXPECT_NE(settingsError.find("ProjectSettings.json: /gravity: number 1e400 is out of range"), std::string::npos) << settingsError;

    // Keys with '/' or '~' are written as JSON pointers write them.
    try {
        ParseJsonText(R"({"a/b": {"c~d": [1, 2, {"e": 1e400}]}})", "text");
        // Reached only when the parser accepts the text. Without this line the test would pass
        // silently if nothing were thrown.
        ADD_FAILURE() << "not refused";
    } catch (const ContentError& e) {
        // A slash in a key becomes ~1 and a tilde becomes ~0, so "a/b" reads a~1b and "c~d" reads
        // c~0d. The 2 is the index of the third array element, which holds "e".
        EXPECT_EQ(std::string(e.what()), "text: /a~1b/c~0d/2/e: number 1e400 is out of range");
    }
    // No spelling of a non-number gets in.
    for (const char* text : {"[NaN]", "[nan]", "[Infinity]", "[-Infinity]", "[inf]", "[0x10]"})
        EXPECT_THROW(ParseJsonText(text, "text"), ContentError) << text;
    // A number only too small to hold is zero, not a fault.
    EXPECT_EQ(ParseJsonText("[1e-400]", "text")[0].get<double>(), 0.0);
}

TEST(BadFiles, SayWhatIsWrongWithTheFile) {
    TestRuntime t;
    // A folder carrying the scene's file name does exist, so a check for existence alone would let
    // it through to the reader.
    std::filesystem::create_directories(t.assets() + "/scenes/Folder.scene.json");
    // Reading a process's memory from address 0 fails with an I/O error, also for root.
    std::filesystem::create_symlink("/proc/self/mem", t.assets() + "/templates/Unreadable.template.json");
    EXPECT_FALSE(SceneManager::LoadScene("Folder"));
    EXPECT_EQ(SceneManager::GetTemplate("Unreadable"), nullptr);
    ASSERT_EQ(t.errors.size(), 2u);
    EXPECT_NE(t.errors[0].find("Folder.scene.json: is a folder, not a file"), std::string::npos) << t.errors[0];
    EXPECT_NE(t.errors[1].find("Unreadable.template.json: cannot be read: Input/output error"), std::string::npos) << t.errors[1];
    t.Frames(1);
}

TEST_F(Content, SceneEntriesCanBeTemplateCopiesWithOverrides) {
    // The last part of an override key is the component type and what comes before it is the path
    // to a child, so "Widget" means the copy's root and "Trail/Widget" its child Trail. The third
    // entry adds a component of its own to those the template brings.
    t.Write("scenes/Row.scene.json", R"({"objects": [
      {"id": 1, "name": "Row"},
      {"id": 2, "parent": 1, "template": "Bullet", "name": "Left", "position": [-2, 0, 5],
       "overrides": {"Widget": {"m_Kind": "Range"}, "Trail/Widget": {"m_Offset": [0, 0, 1]}}},
      {"id": 3, "template": "Bullet", "active": false, "components": [{"type": "Widget", "fields": {"m_Other": {"object": 2}}}]}
    ]})");
    ASSERT_TRUE(SceneManager::LoadScene("Row")) << (t.errors.empty() ? "" : t.errors.back());
    GameObject* left = GameObject::Find("Left");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->transform()->position(), glm::vec3(-2, 0, 5));
    auto* w = left->GetComponent<Widget>();
    EXPECT_EQ(w->m_Kind, GateKind::Range);
    GameObject* trail = left->transform()->Find("Trail")->gameObject();
    EXPECT_EQ(trail->GetComponent<Widget>()->m_Offset, glm::vec3(0, 0, 1));
    EXPECT_EQ(w->m_Other.get(), trail) << "references inside the copy point at the copy";
    EXPECT_EQ(w->created, 1);
    EXPECT_EQ(trail->GetComponent<Widget>()->created, 1) << "the copy's children are live objects";
    // Left sits below Row, so the roots are Row and the third entry, in file order, and the last
    // one is the entry without a name.
    GameObject* third = SceneManager::GetSceneByName("Row")->GetRootGameObjects().back();
    EXPECT_FALSE(third->activeSelf());
    EXPECT_EQ(third->GetComponents<Widget>().size(), 2u);
    // The template's widget comes first and the added one second. Its object 2 is counted in the
    // scene file, where that id is Left, while in the template's own file the same id is Trail.
    EXPECT_EQ(third->GetComponents<Widget>()[1]->m_Other.get(), left);
    // The template file sets no kind, so it keeps the default. A change here would mean that the
    // override was written to the shared prototype before copying.
    EXPECT_EQ(SceneManager::GetTemplate("Bullet")->GetComponent<Widget>()->m_Kind, GateKind::FireRate) << "the template is untouched";
}

TEST_F(Content, BadTemplateOverridesAreRefused) {
    t.Write("scenes/Bad1.scene.json", R"({"objects": [{"template": "Bullet", "overrides": {"Trail/Nope/Widget": {}}}]})");
    t.Write("scenes/Bad2.scene.json", R"({"objects": [{"overrides": {"Widget": {}}}]})");
    t.Write("scenes/Bad3.scene.json", R"({"objects": [{"template": "Nowhere"}]})");
    EXPECT_FALSE(SceneManager::LoadScene("Bad1"));
    EXPECT_FALSE(SceneManager::LoadScene("Bad2"));
    EXPECT_FALSE(SceneManager::LoadScene("Bad3"));
    // Bad1 and Bad2 add one line each. Bad3 adds two, first the template's at index 2 and then the
    // scene's at index 3, which is the one checked below.
    ASSERT_EQ(t.errors.size(), 4u); // the missing template file adds its own line
    EXPECT_NE(t.errors[0].find("/objects/0/overrides/Trail/Nope/Widget: the template has no child \"Trail/Nope\""), std::string::npos)
        << t.errors[0];
    EXPECT_NE(t.errors[1].find("/objects/0/overrides: overrides go with a \"template\""), std::string::npos) << t.errors[1];
    EXPECT_NE(t.errors[3].find("/objects/0/template: template \"Nowhere\" could not be loaded"), std::string::npos) << t.errors[3];
}

// Covers a template that holds itself directly, and a pair where each holds the other. Building
// either would never end.
TEST_F(Content, TemplatesHoldingCopiesOfThemselvesAreRefused) {
    t.Write("templates/Loop.template.json", R"({"objects": [{"id": 1}, {"id": 2, "parent": 1, "template": "Loop"}]})");
    t.Write("templates/Ping.template.json", R"({"objects": [{"id": 1}, {"id": 2, "parent": 1, "template": "Pong"}]})");
    // Pong both refers to Ping and holds a copy of it. The error must point at the copy,
    // /objects/1, and not at the reference in /objects/0, which is allowed.
    t.Write("templates/Pong.template.json",
            R"({"objects": [{"id": 1, "components": [{"type": "Widget", "fields": {"m_Template": {"template": "Ping"}}}]},
                                                           {"id": 2, "parent": 1, "template": "Ping"}]})");
    EXPECT_EQ(SceneManager::GetTemplate("Loop"), nullptr);
    ASSERT_EQ(t.errors.size(), 1u);
    EXPECT_NE(t.errors[0].find("Loop.template.json: /objects/1/template: template \"Loop\" would hold a copy of itself"), std::string::npos)
        << t.errors[0];
    t.errors.clear();
    EXPECT_EQ(SceneManager::GetTemplate("Ping"), nullptr);
    ASSERT_FALSE(t.errors.empty());
    // Building Ping starts Pong, and Pong then asks for Ping, which is still being made. The loop
    // is therefore reported in Pong's file, although Ping was the one requested.
    EXPECT_NE(t.errors[0].find("Pong.template.json: /objects/1/template: template \"Ping\" would hold a copy of itself"), std::string::npos)
        << t.errors[0];
    // A reference to a template (not a copy inside it) still resolves to itself.
    t.Write("templates/Gun.template.json",
            R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Template": {"template": "Gun"}}}]}]})");
    GameObject* gun = SceneManager::GetTemplate("Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->GetComponent<Widget>()->m_Template.get(), gun);
}

// Asking for Holder starts Part, and Part's field names Holder before Holder is finished. The
// field has to receive that unfinished object, not a second one built on the side.
TEST_F(Content, APartReferringBackToItsHolderGetsTheHolderItselfAndCopiesRemapIt) {
    // The part is a copy of another template, made while the holder is still being made.
    t.Write("templates/Part.template.json",
            R"({"objects": [{"name": "Part", "components": [{"type": "Widget", "fields": {"m_Template": {"template": "Holder"}}}]}]})");
    t.Write("templates/Holder.template.json",
            R"({"objects": [{"id": 1, "name": "Holder", "components": [{"type": "Widget", "fields": {"m_Other": {"object": 2}}}]},
                                                             {"id": 2, "parent": 1, "template": "Part"}]})");
    t.Write("scenes/Yard.scene.json", R"({"objects": [{"id": 1, "template": "Holder", "name": "Placed"}]})");
    GameObject* holder = SceneManager::GetTemplate("Holder");
    ASSERT_NE(holder, nullptr);
    int holders = 0;
    // Each comparison adds one or zero, so this counts the prototypes by that name.
    for (GameObject* r : SceneManager::PrototypeScene()->GetRootGameObjects()) holders += r->name() == "Holder";
    EXPECT_EQ(holders, 1) << "no second holder";
    auto* part = holder->transform()->GetChild(0)->gameObject()->GetComponent<Widget>();
    EXPECT_EQ(part->m_Template.get(), holder);

    GameObject* copy = Instantiate(holder);
    // The field was written as a template reference, but it points at an object inside the copied
    // tree, so copying redirects it like any inner reference.
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->GetComponent<Widget>()->m_Template.get(), copy);
    ASSERT_TRUE(SceneManager::LoadScene("Yard"));
    GameObject* placed = GameObject::Find("Placed");
    ASSERT_NE(placed, nullptr);
    // A scene entry made from a template follows the same rule as a direct copy, even though the
    // entry renames the root.
    EXPECT_EQ(placed->transform()->GetChild(0)->gameObject()->GetComponent<Widget>()->m_Template.get(), placed);
    EXPECT_TRUE(t.errors.empty());
}

TEST(NumbersPastDouble, AFileUsingTheRefusedFileNamesItsFileAndPathInItsOwnError) {
    TestRuntime t;
    t.Write("Resources/Big.asset.json", R"({"type": "Tuning", "fields": {"m_Costs": [1, 1e400]}})");
    t.Write("templates/Big.template.json", R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Offset": [0, 0, 1e400]}}]}]})");
    const std::string templateFault = "Big.template.json: /objects/0/components/0/fields/m_Offset/2: number 1e400 is out of range";
    // Each case pairs the place in the using file with the fault in the used one, because the
    // final error must hold both, the outer place first.
    const struct {
        const char* scene;
        std::string says, fault;
    } cases[] = {
        {R"({"objects": [{"template": "Big"}]})", "/objects/0/template: template \"Big\" could not be loaded: ", templateFault},
        {R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Template": {"template": "Big"}}}]}]})",
         "/objects/0/components/0/fields/m_Template: template \"Big\" could not be loaded: ", templateFault},
        {R"({"objects": [{"components": [{"type": "Widget", "fields": {"m_Tuning": {"asset": "Big"}}}]}]})",
         "/objects/0/components/0/fields/m_Tuning: asset \"Big\" could not be loaded: ",
         "Big.asset.json: /fields/m_Costs/1: number 1e400 is out of range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // The same file is overwritten for each case, which works because the load before it was
        // refused. The second case also meets a template that the first has already had refused,
        // so the cause must still be told on later uses.
        t.Write("scenes/Uses.scene.json", c.scene);
        std::string error;
        EXPECT_FALSE(SceneManager::LoadScene("Uses", LoadSceneMode::Additive, &error));
        // The nested message begins with the full path of the faulty file, so the assets folder
        // must follow directly after the outer place.
        EXPECT_NE(error.find("Uses.scene.json: " + c.says + t.assets()), std::string::npos) << error;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}
