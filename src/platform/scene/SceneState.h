#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/ObjectBuilder.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace eng {

struct LoadJob {
    bool unload = false;
    std::string name;
    std::string file;
    LoadSceneMode mode = LoadSceneMode::Additive;
    bool deferUnload = false; // single mode: the replaced scenes go at the end of the frame
    std::shared_ptr<AsyncOperation> op;
    int stage = 0;
    size_t cursor = 0;
    nlohmann::json doc;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<ObjectBuilder> builder;
};

struct Runtime::SceneState {
    std::vector<std::unique_ptr<Scene>> loaded;
    // Replaced by a load in single mode during a frame; their objects go at its end.
    std::vector<std::unique_ptr<Scene>> unloading;
    Scene* active = nullptr;
    std::unique_ptr<Scene> prototypes;
    std::map<std::string, GameObject*> templates;
    std::map<std::string, std::string> failedTemplates; // name -> why
    // Whose objects are being made right now, with the builder making them.
    std::map<std::string, const ObjectBuilder*> buildingTemplates;
    std::vector<std::unique_ptr<LoadJob>> jobs;
    int nextSceneId = 1;
};

} // namespace eng
