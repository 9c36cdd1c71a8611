// Template files: any text as a template beside the shipped ones is built or refused with one
// error, and a template that builds is copied into a scene that then plays a few frames.
#include <cstdint>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "FuzzSupport.h"
#include "platform/scene/Instantiate.h"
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
    fuzzing::WriteFile(assets + "/templates/Fuzzed.template.json", data, size);
    eng::RuntimeOptions options;
    options.assetsDir = assets;
    eng::Runtime runtime(options);
    eng::Layers::LoadSettings(assets + "/ProjectSettings.json", nullptr);
    eng::SceneManager::CreateScene("Play");
    eng::GameObject* prototype = eng::SceneManager::GetTemplate("Fuzzed");
    if (!prototype) return 0;
    eng::Instantiate(prototype, glm::vec3(0, 0, 2), glm::quat(1, 0, 0, 0));
    runtime.RunFrames(3, 1.0f / 60.0f);
    eng::Instantiate(prototype);
    runtime.RunFrames(1, 1.0f / 60.0f);
    runtime.Quit();
    return 0;
}
