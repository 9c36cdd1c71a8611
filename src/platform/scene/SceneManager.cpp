/*
 * Loads and unloads scenes and builds templates on first use, all over the one SceneState of the
 * current Runtime. Async requests become jobs in a queue; Runtime::Frame calls Advance, which
 * steps the front job, and StepLoad takes it from file to objects to fields to FinishLoad, which
 * lists and activates the scene. LoadScene drives the same steps to the end in one call. Scenes it
 * replaces in mid-frame wait in the unloading list until FinishUnloads, after the frame's hooks.
 * Templates live in a prototype scene outside the loaded list.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Runtime.h"
#include "platform/scene/SceneState.h"
#include "platform/serialize/ContentError.h"
#include "platform/serialize/JsonFile.h"

namespace eng {

namespace {
// Objects made or activated per frame while a scene loads.
constexpr size_t kBatch = 2000;

// Throws when no runtime is running, so functions that must answer without one ask
// Runtime::Current first.
Runtime::SceneState& S() { return Runtime::Get().scenes(); }
} // namespace

// The operation is taken by value so that the suspended routine keeps it alive. A null one ends at
// once, and a failed one counts as done, so the caller checks for the error. eachFrame gets no
// call once the operation is done.
Routine WaitUntilDone(std::shared_ptr<AsyncOperation> op, std::function<void(float progress)> eachFrame) {
    while (op && !op->isDone()) {
        if (eachFrame) eachFrame(op->progress());
        co_await WaitForNextFrame();
    }
}

// Records the error only; StepLoad marks the operation done after it has cleaned up.
void SceneManager::Fail(LoadJob& job, const std::string& message) {
    Log::Error(message);
    job.op->m_Error = message;
}

// The name goes into the path as it is, so it is checked before this is called. With assetsDir
// "data", "Intro" gives data/scenes/Intro.scene.json.
std::string SceneManager::ScenePath(const std::string& name) {
    return Runtime::Get().options().assetsDir + "/scenes/" + name + ".scene.json";
}

std::string SceneManager::TemplatePath(const std::string& name) {
    return Runtime::Get().options().assetsDir + "/templates/" + name + ".template.json";
}

// Nothing is read here, so even a bad name shows up only in the returned operation, once the jobs
// queued earlier are through.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto job = std::make_unique<LoadJob>();
    job->name = name;
    job->mode = mode;
    job->op = std::make_shared<AsyncOperation>();
    auto op = job->op;
    S().jobs.push_back(std::move(job));
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto job = std::make_unique<LoadJob>();
    job->unload = true;
    job->name = name;
    job->op = std::make_shared<AsyncOperation>();
    auto op = job->op;
    S().jobs.push_back(std::move(job));
    return op;
}

// Bypasses the queue: the scene is in place on return even if async jobs were waiting before it.
bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode, std::string* error) {
    LoadJob job;
    job.name = name;
    job.mode = mode;
    // Inside a frame the caller may be a hook of an object in a scene about to go, so the old
    // scenes must outlive this call.
    job.deferUnload = Runtime::Get().inFrame();
    job.op = std::make_shared<AsyncOperation>();
    while (!job.op->isDone()) StepLoad(job);
    if (error) *error = job.op->error();
    return !job.op->failed();
}

void SceneManager::Advance() {
    auto& jobs = S().jobs;
    if (jobs.empty()) return;
    // The job sits behind its own pointer and new jobs are appended, so hooks run by this step may
    // queue more without moving it or changing which is first.
    LoadJob& job = *jobs.front();
    if (job.unload) {
        if (Scene* s = GetSceneByName(job.name)) {
            UnloadNow(s);
        } else {
            // Unloading a scene that is not loaded still finishes the operation, with an error
            // set, so that waiters go on.
            job.op->m_Error = "scene \"" + job.name + "\" is not loaded";
        }
        job.op->m_Progress = 1;
        job.op->m_Done = true;
    } else {
        StepLoad(job);
    }
    if (job.op->isDone()) jobs.erase(jobs.begin());
}

// One call does one stage or one batch. For 5000 objects, Create runs to 2000, 4000 and 5000 with
// progress 0.23, 0.41 and 0.5, then ReadFields takes the same batches to 0.66, 0.82 and 0.9: eight
// calls with the first and last stages.
void SceneManager::StepLoad(LoadJob& job) {
    try {
        switch (job.stage) {
        case 0: {
            if (!IsSafeContentName(job.name, false))
                throw ContentError("", "", "scene name \"" + job.name + "\" is not a valid scene name");
            job.file = ScenePath(job.name);
            job.doc = ReadJsonFile(job.file);
            // The builder keeps a reference into job.doc, so the document must stay in the job,
            // unchanged, until the builder is gone.
            job.builder = std::make_unique<ObjectBuilder>(job.file, job.doc);
            job.scene = std::make_unique<Scene>(job.name, job.file);
            job.scene->m_Id = S().nextSceneId++;
            job.stage = 1;
            job.op->m_Progress = 0.05f;
            return;
        }
        case 1: {
            const size_t n = job.builder->count();
            const size_t end = std::min(n, job.cursor + kBatch);
            job.builder->Create(job.cursor, end, job.scene.get());
            job.cursor = end;
            // An empty scene counts as complete, which avoids dividing by zero; end >= n then
            // holds at once and the stage moves on.
            job.op->m_Progress = 0.05f + 0.45f * (n ? float(end) / float(n) : 1.0f);
            if (end >= n) {
                job.stage = 2;
                job.cursor = 0;
            }
            return;
        }
        case 2: {
            const size_t n = job.builder->count();
            const size_t end = std::min(n, job.cursor + kBatch);
            job.builder->ReadFields(job.cursor, end);
            job.cursor = end;
            job.op->m_Progress = 0.5f + 0.4f * (n ? float(end) / float(n) : 1.0f);
            if (end >= n) job.stage = 3;
            return;
        }
        default: FinishLoad(job); return;
        }
    } catch (const ContentError& e) {
        Fail(job, e.what());
    } catch (const std::exception& e) {
        Fail(job, (job.file.empty() ? job.name : job.file) + ": " + e.what());
    }
    // Reached only after a failure. The builder is null if the file could not be read; otherwise
    // its objects go before the scene they were created for.
    if (job.builder) job.builder->Discard();
    job.builder.reset();
    job.scene.reset();
    job.op->m_Done = true;
}

void SceneManager::FinishLoad(LoadJob& job) {
    auto& st = S();
    // Out of the loaded list, the old scenes are no longer found by name, but their objects still
    // exist while the new scene activates. Clearing active lets the new scene take its place
    // below.
    if (job.mode == LoadSceneMode::Single && job.deferUnload) {
        for (auto& s : st.loaded) {
            s->m_Live = false;
            st.unloading.push_back(std::move(s));
        }
        st.loaded.clear();
        st.active = nullptr;
    } else if (job.mode == LoadSceneMode::Single) {
        while (!st.loaded.empty()) UnloadNow(st.loaded.back().get());
    }
    Scene* scene = job.scene.get();
    scene->m_Roots = job.builder->roots();
    // Ownership passes to the scene before the builder goes, so the builder no longer frees the
    // objects.
    job.builder->Release();
    job.builder.reset();
    st.loaded.push_back(std::move(job.scene));
    if (!st.active) st.active = scene;
    scene->m_Live = true;
    // The whole tree stops being a prototype before the first activation, since a hook on one root
    // may reach objects under another.
    std::vector<GameObject*> stack = scene->m_Roots;
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->m_Prototype = false;
        for (Transform* c : go->transform()->children()) stack.push_back(c->gameObject());
    }
    job.op->m_Progress = 1;
    job.op->m_Done = true;
    // Activation may unload or load scenes itself; work on a copy of the roots.
    std::vector<GameObject*> roots = scene->m_Roots;
    // Handles, because a hook of one root may destroy another; that one then looks up as null and
    // is skipped.
    std::vector<Handle> handles;
    for (GameObject* r : roots) handles.push_back(r->handle());
    for (Handle h : handles)
        if (auto* go = static_cast<GameObject*>(ObjectTable::Lookup(h))) go->RefreshActive();
}

void SceneManager::FinishUnloads() {
    auto& st = S();
    // Taken one at a time: the destroy hooks of one may reach the others.
    while (!st.unloading.empty()) {
        // Owned by this local from here on, as UnloadNow won't find it in the loaded list.
        std::unique_ptr<Scene> scene = std::move(st.unloading.back());
        st.unloading.pop_back();
        UnloadNow(scene.get());
    }
}

void SceneManager::UnloadNow(Scene* scene) {
    auto& st = S();
    scene->m_Live = false;
    // Destroying a root takes it out of m_Roots, and its hooks may destroy others, so the walk
    // uses handles taken beforehand. A root that a hook moves to another scene still goes.
    std::vector<Handle> roots;
    for (GameObject* r : scene->m_Roots) roots.push_back(r->handle());
    for (Handle h : roots)
        if (Object* o = ObjectTable::Lookup(h)) Runtime::Get().DestroyNow(o);
    // Objects that destroy hooks made in this scene go as well.
    while (!scene->m_Roots.empty()) Runtime::Get().DestroyNow(scene->m_Roots.back());
    auto it = std::find_if(st.loaded.begin(), st.loaded.end(), [&](auto& p) { return p.get() == scene; });
    // Holds the scene until return, after active has been pointed elsewhere.
    std::unique_ptr<Scene> keep;
    if (it != st.loaded.end()) {
        keep = std::move(*it);
        st.loaded.erase(it);
    }
    if (st.active == scene) st.active = st.loaded.empty() ? nullptr : st.loaded.front().get();
}

int SceneManager::sceneCount() {
    Runtime* rt = Runtime::Current();
    return rt ? static_cast<int>(rt->scenes().loaded.size()) : 0;
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& l = S().loaded;
    if (index < 0 || index >= static_cast<int>(l.size())) return nullptr;
    return l[static_cast<size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : S().loaded)
        if (s->name() == name) return s.get();
    return nullptr;
}

Scene* SceneManager::GetActiveScene() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    auto& st = rt->scenes();
    // Made on demand, so the result is null only without a runtime.
    if (!st.active) st.active = CreateScene("Untitled");
    return st.active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // Scenes waiting to be unloaded and the prototype scene are not live, so they are refused.
    if (!scene || !scene->isLoaded()) return false;
    S().active = scene;
    return true;
}

Scene* SceneManager::CreateScene(const std::string& name) {
    auto& st = S();
    auto s = std::make_unique<Scene>(name);
    s->m_Id = st.nextSceneId++;
    s->m_Live = true;
    Scene* p = s.get();
    st.loaded.push_back(std::move(s));
    if (!st.active) st.active = p;
    return p;
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene* scene) {
    // Only roots can move; a child is left where it is, without an error.
    if (!go || !scene || go->transform()->parent() || go->scene() == scene) return;
    if (go->scene()) go->scene()->RemoveRoot(go);
    std::vector<Transform*> stack{go->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        // Each object stores its scene, so the whole subtree is updated before RefreshActive runs.
        t->gameObject()->m_Scene = scene;
        for (Transform* c : t->children()) stack.push_back(c);
    }
    scene->AddRoot(go);
    go->RefreshActive();
}

Scene* SceneManager::PrototypeScene() {
    auto& st = S();
    if (!st.prototypes) {
        st.prototypes = std::make_unique<Scene>("__templates");
        st.prototypes->m_Prototype = true;
    }
    return st.prototypes.get();
}

GameObject* SceneManager::GetTemplate(const std::string& name) {
    auto& st = S();
    if (auto it = st.templates.find(name); it != st.templates.end()) {
        if (ObjectTable::Lookup(it->second->handle())) return it->second;
        st.templates.erase(it);
    }
    // A part made while its holder is still being made (a copy of another template that refers
    // back) gets the holder's own root, which copies of the holder then remap to theirs.
    if (auto b = st.buildingTemplates.find(name); b != st.buildingTemplates.end())
        return b->second->roots().empty() ? nullptr : b->second->roots().front();
    // A failure is remembered until DestroyAll, so a broken template is read and logged once, not
    // at every reference.
    if (st.failedTemplates.count(name)) return nullptr;
    std::string file;
    try {
        if (!IsSafeContentName(name, true)) throw ContentError("", "", "template name \"" + name + "\" is not a valid name");
        file = TemplatePath(name);
        nlohmann::json doc = ReadJsonFile(file);
        ObjectBuilder b(file, doc);
        Scene* protos = PrototypeScene();
        st.buildingTemplates[name] = &b;
        try {
            b.Create(0, b.count(), protos);
        } catch (...) {
            st.buildingTemplates.erase(name);
            throw;
        }
        st.buildingTemplates.erase(name);
        if (b.roots().size() != 1) throw ContentError(file, "/objects", "a template has exactly one root object");
        GameObject* root = b.roots().front();
        // Listed before its fields are read: a {"template": "Gate"} field inside Gate itself then
        // finds this root instead of starting a second build. A failed read takes the entry out
        // again.
        st.templates[name] = root; // a template may refer to itself
        try {
            b.ReadFields(0, b.count());
        } catch (...) {
            st.templates.erase(name);
            throw;
        }
        b.Release();
        protos->AddRoot(root);
        return root;
    } catch (const ContentError& e) {
        Log::Error(e.what());
        st.failedTemplates[name] = e.what();
        return nullptr;
    }
}

std::string SceneManager::TemplateError(const std::string& name) {
    auto& st = S();
    auto it = st.failedTemplates.find(name);
    return it == st.failedTemplates.end() ? std::string() : it->second;
}

// The reason may be missing, as when a template is asked for during its own build before it has a
// root.
std::string SceneManager::TemplateFailure(const std::string& name) {
    const std::string why = TemplateError(name);
    return "template \"" + name + "\" could not be loaded" + (why.empty() ? "" : ": " + why);
}

// True only while objects are being created, not while their fields are read.
bool SceneManager::IsBuildingTemplate(const std::string& name) { return S().buildingTemplates.count(name) != 0; }

void SceneManager::DestroyAll() {
    auto& st = S();
    // Dropped jobs are not marked done, so their operations stay unfinished.
    st.jobs.clear();
    FinishUnloads();
    while (!st.loaded.empty()) UnloadNow(st.loaded.back().get());
    if (st.prototypes) {
        // Walks a copy, since each destroy removes its root from the scene's list.
        for (GameObject* r : std::vector<GameObject*>(st.prototypes->m_Roots)) Runtime::Get().DestroyNow(r);
        st.prototypes.reset();
    }
    st.templates.clear();
    st.failedTemplates.clear();
    st.buildingTemplates.clear();
    st.active = nullptr;
}

} // namespace eng
