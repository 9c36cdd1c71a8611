/*
 * Checks two things about state that outlives a single runtime: that process-wide services return
 * to their defaults for the next runtime, and that a runtime held in a static can be torn down at
 * process exit. The first test walks a table whose rows each change one service inside a runtime,
 * let that runtime end, and question the service from inside a new one. The second test builds a
 * small scene in a child process and judges the teardown by how that process ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/base/Analytics.h"
#include "platform/base/Application.h"
#include "platform/base/EventTrace.h"
#include "platform/base/Haptics.h"
#include "platform/base/ObjectTable.h"
#include "platform/base/Random.h"
#include "platform/debugpanel/DebugPanel.h"
#include "platform/feedback/SoundEvent.h"
#include "platform/input/Touch.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Runtime.h"
#include "platform/time/Routine.h"
#include "platform/time/Time.h"
#include "platform/ui/UIInput.h"
#include "support/TestRuntime.h"

using namespace eng;
using testing_support::TestRuntime;

namespace {

// One row of the table. The change made by dirty must be one that clean can tell from the default,
// or the row passes without proving anything.
struct Service {
    const char* name;
    std::function<void()> dirty; // run inside the first runtime
    std::function<bool()> clean; // asked inside the second
};

// Finds the state a seed leads to by seeding the shared generator, reading it and putting the
// earlier state back. Without that last step the random row could pass by accident: the operands
// of == may be evaluated in either order, and a reseed done first would make both sides equal.
Random::StateType SeededState(uint64_t seed) {
    const Random::StateType before = Random::State();
    Random::Seed(seed);
    const Random::StateType s = Random::State();
    Random::SetState(before);
    return s;
}

} // namespace

// Whatever one runtime did to the process-wide services, the next one starts from their defaults.
TEST(RuntimeState, SecondRuntimeSeesEveryServiceClean) {
    // The process id keeps test processes running at the same time from writing to one file.
    const std::string analyticsFile =
        (std::filesystem::temp_directory_path() / ("game-state-analytics-" + std::to_string(::getpid()))).string();
    const std::vector<Service> services = {
        {"time",
         [] {
             // Both values fall outside what the check accepts: 0.25 is not 1.0, and 0.05 is not
             // above 0.3. The frame count needs no change here, because the loop below runs 2 + 1
             // frames in the first runtime.
             Time::timeScale(0.25f);
             Time::maximumDeltaTime(0.05f);
         },
         [] { return Time::timeScale() == 1.0f && Time::maximumDeltaTime() > 0.3f && Time::frameCount() == 0; }},
        {"random", [] { Random::Value(); }, [] { return Random::State() == SeededState(0); }},
        {"application",
         [] {
             Application::SetTargetFrameRate(24);
             Application::SetScreenWidth(10);
             Application::RequestQuit();
             Application::AddQuitHook([] { ADD_FAILURE() << "a quit hook of the first runtime ran"; });
         },
         [] {
             // Runs whatever hooks are registered now, so a leftover one reports itself through
             // ADD_FAILURE even when the values below are right.
             Application::RunQuitHooks();
             return Application::targetFrameRate() == 60 && Application::screenWidth() == 1080 && !Application::IsQuitRequested();
         }},
        {"analytics",
         [&] {
             Analytics::SetOutputFile(analyticsFile);
             Analytics::Report("first_run", {});
         },
         [] { return Analytics::Reports().empty(); }},
        {"haptics",
         [] {
             Haptics::SetEnabled(false);
             Haptics::Pulse(HapticType::Success);
         },
         [] { return Haptics::Enabled() && Haptics::Requests().empty(); }},
        {"event trace", [] { EventTrace::Record("first_run", {}, 1, 0.0); },
         [] { return EventTrace::Count() == 0 && EventTrace::FirstNames().empty(); }},
        {"ui input", [] { UIInput::dragThreshold(99.0f); }, [] { return UIInput::dragThreshold() == 10.0f; }},
        {"render settings",
         [] {
             RenderSettings::fog(true);
             RenderSettings::fogEndDistance(5);
         },
         [] { return !RenderSettings::fog() && RenderSettings::fogEndDistance() == 300.0f; }},
        {"audio",
         [] {
             Audio::listenerVolume(0.2f);
             Audio::paused(true);
         },
         [] { return Audio::listenerVolume() == 1.0f && !Audio::paused(); }},
        {"sound events", [] { SoundEvent::Register([](AudioClip*, AudioMixerGroup*, float, float) {}); },
         [] { return SoundEvent::listenerCount() == 0; }},
        {"debug panel",
         [] {
             DebugPanel::Initialize();
             DebugPanel::visible(true);
         },
         [] { return !DebugPanel::visible() && !DebugPanel::initialized() && DebugPanel::containers().empty(); }},
        {"layers and tags", [] { Layers::SetLayerName(9, "FirstRunOnly"); },
         [] { return Layers::NameToLayer("FirstRunOnly") == -1 && Layers::LayerToName(2) == "Ignore Raycast"; }},
        {"touch camera",
         [] {
             // The position is only a marker. The check asks that the second runtime's view
             // differs from it, and so does not depend on which view is used when no provider is
             // set.
             Touch::SetCameraProvider([](CameraView& v) {
                 v.position = {1, 2, 3};
                 return true;
             });
         },
         [] { return Touch::MainCameraView().position != glm::vec3(1, 2, 3); }},
        {"live lists and objects", [] { GameObject::Create("Eye")->AddComponent<Camera>(); },
         [] { return Camera::Count() == 0 && ObjectTable::LiveCount() == 0; }},
    };
    for (const Service& s : services) {
        SCOPED_TRACE(s.name);
        {
            // The inner scope ends this runtime before the second is built. The change is made
            // between frames, so it reaches a runtime already running and is still in place for
            // one more frame before the teardown.
            TestRuntime first;
            first.Frames(2);
            s.dirty();
            first.Frames(1);
        }
        TestRuntime second;
        // A failed expectation does not stop the loop, so one run names every service that leaks.
        EXPECT_TRUE(s.clean());
    }
    // With an error code, remove does not throw, and a file that was not there is no failure.
    std::error_code ec;
    std::filesystem::remove(analyticsFile, ec);
}

namespace {

// Its routine has no end, so one is still suspended when the runtime is torn down.
struct Spinner : Component {
    Routine Spin() {
        for (;;) co_await WaitForNextFrame();
    }
    void OnCreate() override { StartRoutine(Spin()); }
};

} // namespace

// A runtime kept in a static is destroyed at exit, after statics made later than it are gone;
// its teardown must not need them. Run in a child process that exits normally.
TEST(RuntimeState, RuntimeKeptInAStaticTearsDownCleanlyAtExit) {
    // A fresh process, so that every static is made after the kept runtime, as in a tool.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of statics, which is where the kept runtime goes; the
    // objects, the camera, the light and the routine are all still alive then. A crash on the way
    // ends the child by a signal instead of code 0 and fails the test. The empty pattern accepts
    // whatever the child prints.
    EXPECT_EXIT(
        {
            static std::optional<Runtime> kept;
            RuntimeOptions o;
            o.assetsDir = GAME_ASSETS_DIR;
            kept.emplace(o);
            GameObject* root = GameObject::Create("Root");
            root->AddComponent<Camera>();
            root->AddComponent<Spinner>();
            GameObject* child = GameObject::Create("Child");
            child->transform()->SetParent(root->transform());
            child->AddComponent<Light>();
            kept->RunFrames(3, 1.0f / 60.0f);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
