/*
 * Checks scene loads started by code that is itself running inside a frame: a routine that waits
 * for asynchronous loads, and a component that replaces its own scene from its frame hook. The
 * code under the runtime only notes what it sees, in variables owned by the test, and most checks
 * come after the frames have run. Scene files are written before the load that names them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/base/Ref.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "platform/time/Time.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

// Starts the routine it is given when it first becomes active.
struct RoutineHost : Component {
    // Must be set before the object first becomes active, since calling an empty std::function
    // throws. The test therefore adds this component to an inactive object.
    std::function<Routine()> make;
    void OnCreate() override { StartRoutine(make()); }
};

// Enough objects that building them spans several frames.
std::string BigScene() {
    std::string s = R"({"objects": [)";
    // Each object after the first brings its own comma, giving {"id": 1},{"id": 2} and so on, with
    // no trailing comma, which JSON does not allow.
    for (int i = 1; i <= 5000; ++i) s += (i > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(i) + "}";
    return s + "]}";
}

} // namespace

TEST(SceneLoading, ARoutineAwaitsALoadUntilItIsDone) {
    TestRuntime t;
    t.Write("scenes/Big.scene.json", BigScene());
    std::vector<float> progress;
    bool loadedWhenResumed = false, failedWhenResumed = false;
    // Stays at -1 if the routine never gets past its second wait.
    int64_t resumedAt = -1;
    std::string error;
    GameObject* go = GameObject::Create("Host");
    go->SetActive(false);
    auto* host = go->AddComponent<RoutineHost>();
    // The host keeps the lambda, and with it the captures the routine reads.
    host->make = [&]() -> Routine {
        auto op = SceneManager::LoadSceneAsync("Big");
        co_await WaitUntilDone(op, [&](float p) { progress.push_back(p); });
        loadedWhenResumed = op->isDone() && SceneManager::GetSceneByName("Big") != nullptr;
        // No file is written for this name, so the load has to fail.
        auto missing = SceneManager::LoadSceneAsync("Missing");
        co_await missing;
        failedWhenResumed = missing->isDone() && missing->failed();
        resumedAt = Time::frameCount();
    };
    go->SetActive(true);
    t.Frames(20);
    EXPECT_TRUE(loadedWhenResumed);
    EXPECT_GE(progress.size(), 3u) << "the wait spans the frames the load takes";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The callback reports only while the load is under way, so a finished value of 1 must not
    // appear.
    for (float p : progress) EXPECT_LT(p, 1.0f);
    EXPECT_TRUE(failedWhenResumed) << "a failed load ends the wait too";
    EXPECT_GT(resumedAt, 0);
    // The one error belongs to the missing scene; the big one must load without any.
    EXPECT_EQ(t.errors.size(), 1u);
}

namespace {
// What a component that loads another scene in single mode from its own frame hook sees.
struct SwitchWatch {
    bool inHook = false, loaded = false;
    int destroyed = 0, destroyedInHook = 0;
    // Starts at a count no scene list can have, so a hook that never ran is not mistaken for a
    // result.
    int scenes = -1;
    std::string active, nameAfterLoad;
    bool freshFound = false;
};
struct SceneSwitcher : Component {
    SwitchWatch* watch = nullptr;
    bool done = false;
    void OnFrame() override {
        if (done) return;
        done = true;
        watch->inHook = true;
        watch->loaded = SceneManager::LoadScene("Next", LoadSceneMode::Single);
        // Still inside its own hook: the component and its object must still be there.
        watch->nameAfterLoad = gameObject()->name();
        watch->scenes = SceneManager::sceneCount();
        watch->active = SceneManager::GetActiveScene()->name();
        watch->freshFound = GameObject::Find("Fresh") != nullptr;
        watch->inHook = false;
    }
    void OnDestroy() override {
        ++watch->destroyed;
        // Counts a destruction that happens while OnFrame is still on the stack, that is, from
        // within LoadScene.
        if (watch->inHook) ++watch->destroyedInHook;
    }
};
} // namespace

TEST(SceneLoading, ASingleLoadFromAFrameHookReplacesTheSceneAtTheEndOfTheFrame) {
    TestRuntime t;
    t.Write("scenes/Next.scene.json", R"({"objects": [{"id": 1, "name": "Fresh"}]})");
    GameObject* go = GameObject::Create("Switcher");
    // Copied now, because the old scene is gone by the time its name is looked up.
    const std::string old = go->scene()->name();
    SwitchWatch watch;
    go->AddComponent<SceneSwitcher>()->watch = &watch;
    // Tells whether the object still exists; the plain pointer could not be used for that after
    // the frame.
    Ref<GameObject> ref = go;
    t.Frames(1);
    EXPECT_TRUE(watch.loaded);
    EXPECT_EQ(watch.destroyedInHook, 0) << "the hook's own component is not freed under it";
    EXPECT_EQ(watch.nameAfterLoad, "Switcher");
    EXPECT_EQ(watch.scenes, 1) << "the replaced scene leaves the loaded list at once";
    EXPECT_EQ(watch.active, "Next");
    EXPECT_TRUE(watch.freshFound);
    EXPECT_FALSE(ref) << "its objects go at the end of the frame";
    EXPECT_EQ(watch.destroyed, 1);
    EXPECT_EQ(SceneManager::GetSceneByName(old), nullptr);
    // The new scene must also survive the frames after the old one's cleanup.
    t.Frames(2);
    EXPECT_NE(GameObject::Find("Fresh"), nullptr);
    EXPECT_TRUE(t.errors.empty());
}
