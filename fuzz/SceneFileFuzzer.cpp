// Scene files: any text as a scene beside the shipped templates and data assets loads or is
// refused with one error, and a scene that loads plays a few frames and unloads.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneManager.h"

FUZZ_CONTENT_HARNESS_INIT()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::ContentRun run("scenes/Fuzzed.scene.json", data, size);
    const std::string& assets = run.assets;
    eng::Runtime& runtime = run.runtime;
    eng::Layers::LoadSettings(assets + "/ProjectSettings.json", nullptr);
    std::string error;
    if (!eng::SceneManager::LoadScene("Fuzzed", eng::LoadSceneMode::Additive, &error)) {
        if (error.empty()) fuzzing::Violated("a refused scene without a reason");
        return 0;
    }
    runtime.RunFrames(3, 1.0f / 60.0f);
    eng::SceneManager::UnloadSceneAsync("Fuzzed");
    runtime.RunFrames(1, 1.0f / 60.0f);
    runtime.Quit();
    return 0;
}
