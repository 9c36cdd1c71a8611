#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/time/Routine.h"

namespace eng {

class ObjectBuilder;

// Progress of an asynchronous scene load or unload, polled once per frame.
class AsyncOperation {
public:
    float progress() const { return m_Progress; }
    bool isDone() const { return m_Done; }
    // Why the operation failed; empty when it worked.
    const std::string& error() const { return m_Error; }
    bool failed() const { return !m_Error.empty(); }

private:
    friend class SceneManager;
    float m_Progress = 0;
    bool m_Done = false;
    std::string m_Error;
};

// Inside a routine: waits a frame at a time until the operation is done (a failed one is done
// too), calling `eachFrame` with its progress before each wait. A null operation is done.
Routine WaitUntilDone(std::shared_ptr<AsyncOperation> op, std::function<void(float progress)> eachFrame = {});
// `co_await op;` in a routine is the same without the progress.
inline Routine operator co_await(std::shared_ptr<AsyncOperation> op) { return WaitUntilDone(std::move(op)); }

enum class LoadSceneMode { Single, Additive };

// Scene files are <assets>/scenes/<Name>.scene.json. Loading reads the file, builds the objects
// over several frames and activates them on the last; the scene joins the loaded list then.
class SceneManager {
public:
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // Loads at once (boot and tests): true on success, the reason in `error` otherwise. In
    // single mode during a frame the scenes it replaces leave the loaded list at once, but their
    // objects, whose hooks may be running, are destroyed at the end of the frame.
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive, std::string* error = nullptr);

    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    // An empty scene added to the loaded list.
    static Scene* CreateScene(const std::string& name);
    static void MoveGameObjectToScene(class GameObject* go, Scene* scene);

    // Objects built from a template file, kept as prototypes for Instantiate.
    static class GameObject* GetTemplate(const std::string& name);
    // Why GetTemplate refused the template (its file, the JSON path and the fault), or "".
    static std::string TemplateError(const std::string& name);
    // "template "Name" could not be loaded: <why>", for errors of the files that use it.
    static std::string TemplateFailure(const std::string& name);
    // True while the template's own objects are being made: a copy of it inside itself would
    // never end.
    static bool IsBuildingTemplate(const std::string& name);

    static std::string ScenePath(const std::string& name);
    static std::string TemplatePath(const std::string& name);

    // Runtime internals.
    static void Advance(); // moves pending loads and unloads on, once per frame
    static void FinishUnloads(); // frees the scenes a single-mode load replaced this frame
    static void DestroyAll(); // runtime shutdown
    static Scene* PrototypeScene();

private:
    static void StepLoad(struct LoadJob& job);
    static void FinishLoad(struct LoadJob& job);
    static void UnloadNow(Scene* scene);
    static void Fail(struct LoadJob& job, const std::string& message);
};

} // namespace eng
