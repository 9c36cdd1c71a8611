// Scene files: any text as a scene beside the shipped templates and data assets loads or is
// refused with one error, and a scene that loads plays a few frames and unloads.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/scene/Layers.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Runtime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLog();
    fuzzing::ScratchAssets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& assets = fuzzing::ScratchAssets();
    fuzzing::WriteFile(assets + "/scenes/Fuzzed.scene.json", data, size);
    eng::RuntimeOptions options;
    options.assetsDir = assets;
    eng::Runtime runtime(options);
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
